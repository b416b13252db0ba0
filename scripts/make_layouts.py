#!/usr/bin/env python3
"""Writes the layout files shipped beside the designer into data/.

default.pod    the rectangles of the default project data/default.tbd, so that the standard
               layout brings back what the user sees at start
d_sabl1.pod    title high: title block at the top, a picture spot in the middle
d_sabl2.pod    title low: a wide picture band at the top, the title block below it
d_sabl3.pod    texts on the left: a column of texts beside a tall picture strip
d_sabl4.pod    centred booklet: a narrow centred column with a small emblem above the title
d_sabl5.pod    minimal: the background picture keeps the page, texts at the top and bottom
               edges, no moving pictures on the pages
d_sablie.pod   complete cover: the standard layout with the back picture spanning the whole
               inlay from the left strip's left edge (52) to the right strip's right edge (622),
               which hides the strips

Design-surface pixels. Front page 52..511 x 76..532, back page 78..596 x 609..1054.
Run from the source tree: python3 scripts/make_layouts.py
"""

import pathlib

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"

# Key prefix of each element, in the order the file lists them.
ORDER = ["1I", "2I", "1", "2", "3", "4", "5", "6", "7", "1B", "2B", "3B", "4B", "5B", "6B"]
NAMES = {"IM1": "1I", "IM2": "2I", "MTht": "1", "MThn": "2", "MTn": "3", "MTdn": "4", "MTit": "5",
         "MTdit": "6", "MTdt": "7", "BTht": "1B", "BTno": "2B", "BTo": "3B", "BTit": "4B",
         "BTdt": "5B", "BckImg": "6B"}

BACK_PICTURE = (78, 609, 518, 445)
# Where the moving pictures wait above the pages, beside their captions.
IM1_PARKED = (296, 51, 121, 17)
IM2_PARKED = (296, 583, 121, 18)

# left, top, width, height
TEMPLATES = {
    "d_sabl1.pod": {  # title high
        "MTht": (72, 92, 419, 48), "MThn": (72, 144, 419, 30), "MTn": (72, 178, 419, 22),
        "IM1": (161, 212, 241, 200),
        "MTdn": (82, 424, 399, 18), "MTit": (82, 452, 399, 18), "MTdit": (82, 480, 399, 16),
        "MTdt": (82, 502, 399, 16),
        "BTht": (100, 624, 380, 22), "BTno": (100, 650, 380, 17), "IM2": (496, 621, 84, 46),
        "BTo": (100, 680, 476, 250), "BTit": (100, 940, 476, 70), "BTdt": (100, 1024, 476, 15),
        "BckImg": BACK_PICTURE,
    },
    "d_sabl2.pod": {  # title low
        "IM1": (72, 92, 419, 230),
        "MTit": (82, 334, 399, 18), "MTht": (72, 360, 419, 48), "MThn": (72, 410, 419, 30),
        "MTn": (72, 442, 419, 22), "MTdn": (72, 468, 419, 18), "MTdit": (82, 490, 399, 16),
        "MTdt": (82, 510, 399, 16),
        "BTno": (100, 624, 300, 17), "BTo": (100, 648, 300, 250), "IM2": (420, 630, 156, 156),
        "BTit": (100, 906, 476, 62), "BTht": (100, 984, 476, 22), "BTdt": (100, 1026, 476, 15),
        "BckImg": BACK_PICTURE,
    },
    "d_sabl3.pod": {  # texts on the left
        "MTht": (64, 96, 272, 48), "MThn": (64, 148, 272, 30), "MTn": (64, 182, 272, 22),
        "MTdn": (64, 210, 272, 18),
        "IM1": (346, 96, 145, 420),
        "MTit": (64, 440, 272, 18), "MTdit": (64, 470, 272, 16), "MTdt": (64, 494, 272, 16),
        "BTht": (100, 624, 476, 22), "BTno": (100, 650, 476, 17),
        "BTo": (100, 680, 240, 330), "BTit": (350, 680, 226, 120), "IM2": (350, 812, 226, 190),
        "BTdt": (100, 1024, 476, 15),
        "BckImg": BACK_PICTURE,
    },
    "d_sabl4.pod": {  # centred booklet
        "MTdn": (182, 100, 199, 18), "IM1": (231, 136, 101, 101),
        "MTht": (92, 256, 379, 48), "MThn": (132, 308, 299, 30), "MTn": (132, 342, 299, 22),
        "MTit": (112, 430, 339, 18), "MTdit": (132, 470, 299, 16), "MTdt": (132, 494, 299, 16),
        # the back texts keep their own alignment: one column with a common left edge, centred
        "BTht": (158, 632, 360, 22), "BTno": (158, 658, 360, 17), "BTo": (158, 686, 360, 230),
        "BTit": (158, 926, 360, 60), "BTdt": (158, 998, 360, 15), "IM2": (302, 1020, 70, 26),
        "BckImg": BACK_PICTURE,
    },
    "d_sabl5.pod": {  # minimal
        "MTdn": (72, 92, 419, 18), "MTit": (72, 114, 419, 18),
        "MTht": (72, 400, 419, 48), "MThn": (72, 450, 419, 30), "MTn": (72, 482, 419, 22),
        "MTdit": (72, 508, 205, 16), "MTdt": (286, 508, 205, 16),
        "IM1": IM1_PARKED,
        "BTno": (100, 628, 300, 17), "BTo": (100, 652, 476, 286), "BTit": (100, 946, 476, 54),
        "BTht": (100, 1006, 476, 22), "BTdt": (100, 1032, 476, 15),
        "IM2": IM2_PARKED,
        "BckImg": BACK_PICTURE,
    },
}


def read_default_project():
    """The geometry keys of the default project, by key prefix."""
    values = {}
    for line in (DATA / "default.tbd").read_bytes().decode("cp1250").splitlines():
        key, sep, value = line.partition("=")
        if sep:
            values[key.strip().lower()] = value.strip()
    rects = {}
    for prefix in ORDER:
        get = lambda word: int(values[(prefix + word).lower()])
        rects[prefix] = (get("Left"), get("Top"), get("Width"), get("Height"))
    return rects


def write_layout(name, rects_by_prefix):
    lines = ["[VzhledOken]"]
    for prefix in ORDER:
        left, top, width, height = rects_by_prefix[prefix]
        lines += [f"{prefix}Height={height}", f"{prefix}Left={left}", f"{prefix}Top={top}",
                  f"{prefix}Width={width}"]
    (DATA / name).write_bytes(("\r\n".join(lines) + "\r\n").encode("ascii"))


def main():
    standard = read_default_project()
    write_layout("default.pod", standard)
    for name, rects in TEMPLATES.items():
        assert set(rects) == set(NAMES), name
        write_layout(name, {NAMES[element]: rect for element, rect in rects.items()})
    complete = dict(standard)
    complete["1I"], complete["2I"] = IM1_PARKED, IM2_PARKED
    complete["6B"] = (52, 609, 570, 445)
    write_layout("d_sablie.pod", complete)


if __name__ == "__main__":
    main()
