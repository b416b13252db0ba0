#!/usr/bin/env python3
"""Makes the seed corpora of the fuzz targets: OUTDIR/<target>/ holds small, valid files of each
kind (and the damaged fixtures of the tests), from which libFuzzer starts mutating.
    tests/fuzz/make_seeds.py OUTDIR [--zastrel PROGRAM]
With --zastrel, the blur tool's batch mode also turns some of the bitmaps into JPEG files."""
import argparse, os, pathlib, shutil, struct, subprocess, tempfile, zlib

root = pathlib.Path(__file__).resolve().parents[2]


def bitmap(width, height, bits, pixels, palette=b'', compression=0, top_down=False, masks=b''):
    info = struct.pack('<IiiHHIIiiII', 40, width, -height if top_down else height, 1, bits, compression,
                       len(pixels), 3780, 3780, len(palette) // 4, 0)
    offset = 14 + len(info) + len(masks) + len(palette)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + masks + palette + pixels


def rows(width, height, bits, value):
    stride = (width * bits + 31) // 32 * 4
    return b''.join(bytes(value(x, y) % 256 for x in range(stride)) for y in range(height))


def bitmaps():
    grey = b''.join(struct.pack('<BBBB', i, i, i, 0) for i in range(256))
    two = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    sixteen = b''.join(struct.pack('<BBBB', i * 17, 255 - i * 17, (i * 40) % 256, 0) for i in range(16))
    yield 'rgb24.bmp', bitmap(7, 5, 24, rows(7, 5, 24, lambda x, y: (x * 37 + y * 11) % 256))
    yield 'rgb32.bmp', bitmap(4, 3, 32, rows(4, 3, 32, lambda x, y: (x * 5 + y) % 256))
    yield 'top-down.bmp', bitmap(3, 4, 24, rows(3, 4, 24, lambda x, y: x * 40 + y), top_down=True)
    yield 'grey8.bmp', bitmap(9, 3, 8, rows(9, 3, 8, lambda x, y: x * 20 + y), grey)
    yield 'mono.bmp', bitmap(17, 4, 1, rows(17, 4, 1, lambda x, y: 0xA5 if y % 2 else 0x3C), two)
    yield 'palette4.bmp', bitmap(5, 5, 4, rows(5, 5, 4, lambda x, y: (x + y) * 17 % 256), sixteen)
    masks = struct.pack('<III', 0xF800, 0x07E0, 0x001F)
    yield 'rgb565.bmp', bitmap(4, 2, 16, rows(4, 2, 16, lambda x, y: x * 50 + y), compression=3, masks=masks)
    rle8 = bytes([3, 1, 2, 7, 0, 0, 0, 3, 5, 6, 7, 0, 0, 1])  # runs, an end of line, a literal run
    yield 'rle8.bmp', bitmap(6, 2, 8, rle8, grey, compression=1)
    rle4 = bytes([4, 0x12, 0, 0, 2, 0x34, 0, 1])
    yield 'rle4.bmp', bitmap(4, 2, 4, rle4, sixteen, compression=2)
    core = struct.pack('<IHHHH', 12, 2, 2, 1, 24) + rows(2, 2, 24, lambda x, y: 200)
    yield 'os2-core.bmp', b'BM' + struct.pack('<IHHI', 14 + len(core), 0, 0, 26) + core


def icon(entries):
    header = struct.pack('<HHH', 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    directory, images = b'', b''
    for width, height, bits, image in entries:
        directory += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, bits, len(image), offset + len(images))
        images += image
    return header + directory + images


def icon_image(size, bits, palette=b''):
    info = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, bits, 0, 0, 0, 0, len(palette) // 4, 0)
    colour = rows(size, size, bits, lambda x, y: (x * 9 + y * 3) % 256)
    mask = rows(size, size, 1, lambda x, y: 0)
    return info + palette + colour + mask


def png(width, height):
    raw = b''.join(b'\0' + bytes((x * 30 + y) % 256 for x in range(width * 4)) for y in range(height))
    chunk = lambda kind, data: struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def icons():
    grey16 = b''.join(struct.pack('<BBBB', i * 17, i * 17, i * 17, 0) for i in range(16))
    yield 'rgba32.ico', icon([(16, 16, 32, icon_image(16, 32))])
    yield 'two-sizes.ico', icon([(8, 8, 4, icon_image(8, 4, grey16)), (16, 16, 32, icon_image(16, 32))])
    yield 'png.ico', icon([(12, 12, 32, png(12, 12))])


def emf(records, bounds=(0, 0, 99, 49), frame=(0, 0, 2646, 1323)):
    body = b''.join(records) + struct.pack('<IIIII', 14, 20, 0, 16, 20)
    header = struct.pack('<II4i4iIIIIHHIII2i2iIII2i', 1, 108, *bounds, *frame, 0x464D4520, 0x10000, 108 + len(body),
                         len(records) + 2, 4, 0, 0, 0, 0, 960, 480, 254, 127, 0, 0, 0, 254000, 127000)
    return header + body


def emfs():
    brush = lambda handle, colour: struct.pack('<IIIIII', 39, 24, handle, 0, colour, 0)
    select = lambda handle: struct.pack('<III', 37, 12, handle)
    rectangle = struct.pack('<II4i', 43, 24, 5, 5, 60, 40)
    yield 'rectangles.emf', emf([brush(1, 0xFF), select(1), rectangle, select(0x80000008),
                                 struct.pack('<II4i', 42, 24, 40, 10, 95, 45)])
    points = [(5, 5), (90, 10), (50, 45), (10, 40)]
    polyline = struct.pack('<II4iI', 87, 28 + 4 * len(points), 0, 0, 99, 49, len(points))
    polyline += b''.join(struct.pack('<hh', *p) for p in points)
    pen = struct.pack('<IIIIiiI', 38, 28, 2, 0, 3, 0, 0xFF0000)
    yield 'polyline.emf', emf([pen, select(2), polyline])
    face = 'Arial'.encode('utf-16-le').ljust(64, b'\0')
    font = struct.pack('<III5i8s', 82, 12 + 92, 1, -20, 0, 0, 0, 700, b'\0\0\0\xEE\0\0\0\0') + face
    text = 'Čep'.encode('utf-16-le')
    extext = struct.pack('<II4iIff', 84, 76 + 8 + 12, 0, 0, 99, 49, 1, 1.0, 1.0)
    extext += struct.pack('<iiIII4iI', 5, 30, 3, 76, 0, 0, 0, 0, 0, 76 + 8) + text.ljust(8, b'\0') + struct.pack('<3I', 12, 12, 12)
    yield 'text.emf', emf([font, select(1), extext])
    plus_header = struct.pack('<HHIIIIII', 0x4001, 1, 28, 16, 0xDBC01002, 1, 96, 96)
    plus_clear = struct.pack('<HHIII', 0x4009, 0, 16, 4, 0xFF336699)
    plus_end = struct.pack('<HHII', 0x4002, 0, 12, 0)
    data = struct.pack('<I', 0x2B464D45) + plus_header + plus_clear + plus_end
    yield 'emfplus.emf', emf([struct.pack('<III', 70, 12 + len(data), len(data)) + data])
    dib = struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0)
    pixels = bytes([0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0])
    # bounds; destination and source corners; source size; the DIB's header and bits; usage,
    # raster operation; destination size
    stretch = struct.pack('<II4i6i4III2i', 81, 80 + len(dib) + len(pixels), 0, 0, 99, 49, 0, 0, 0, 0, 2, 2,
                          80, len(dib), 80 + len(dib), len(pixels), 0, 0x00CC0020, 100, 50)
    yield 'bitmap.emf', emf([stretch + dib + pixels])


def wmf(records, placeable=True):
    body = b''.join(records) + struct.pack('<IH', 3, 0)
    largest = max(struct.unpack_from('<I', r)[0] for r in records + [struct.pack('<IH', 3, 0)])
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, (18 + len(body)) // 2, 4, largest, 0)
    if not placeable:
        return header + body
    place = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 100, 50, 96, 0)
    checksum = 0
    for i in range(10):
        checksum ^= struct.unpack_from('<H', place, 2 * i)[0]
    return place + struct.pack('<H', checksum) + header + body


def record(function, *words):
    return struct.pack('<IH', 3 + len(words), function) + struct.pack('<%dh' % len(words), *words)


def wmfs():
    origin, extent = record(0x020B, 0, 0), record(0x020C, 50, 100)
    brush = struct.pack('<IHHIH', 7, 0x02FC, 0, 0x0000FF, 0)
    yield 'rectangles.wmf', wmf([origin, extent, brush, record(0x012D, 0), record(0x041B, 40, 60, 5, 5),
                                 record(0x0418, 45, 95, 10, 40)])
    points = [5, 5, 90, 10, 50, 45, 10, 40]
    yield 'polygon.wmf', wmf([origin, extent, record(0x0324, 4, *points), record(0x0325, 4, *points)], placeable=False)
    face = b'Arial'.ljust(32, b'\0')
    font = struct.pack('<IH5h8s', 3 + 9 + 16, 0x02FB, -20, 0, 0, 0, 700, b'\0\0\0\xEE\0\0\0\0') + face
    text = b'\xC8ep <&>'
    textout = struct.pack('<IHh', 3 + 1 + 4 + 2, 0x0521, len(text)) + text.ljust(8, b'\0') + struct.pack('<hh', 10, 5)
    yield 'text.wmf', wmf([origin, extent, font, record(0x012D, 0), textout])
    dib = struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0) + bytes(16)
    stretch = struct.pack('<IHIHhhhhhhhhh', 3 + 2 + 1 + 9 + len(dib) // 2, 0x0F43, 0x00CC0020, 0, 2, 2, 0, 0, 50, 100, 0, 0, 0)
    yield 'bitmap.wmf', wmf([origin, extent, stretch + dib])


def ini_files():
    yield 'mixed.ini', ('; comment\r\n[SecCD]\r\nMTht-Tx=  "Stará píseň" \r\nmtht-tx=duplicate\r\n1IHeight=0x1F\r\n'
                        'BTo-Tx-L=$2\r\nBTo-Tx1=one\nBTo-Tx2=two\r\n[secCD]\r\nMThn-Tx=second section\r\n'
                        '[VzhledOken]\r\n1IHeight=-11073\r\n1ILeft=+12\r\nbroken line\r\n').encode('cp1250')
    yield 'utf8.ini', '\ufeff[SecCD]\nKodovani=UTF-8\nMTht-Tx=Ωmega 漢字\n'.encode('utf-8')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('outdir')
    parser.add_argument('--zastrel')
    args = parser.parse_args()
    out = pathlib.Path(args.outdir)

    def put(target, name, data):
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)

    shipped = root / 'data'
    fixtures = root / 'tests' / 'cover' / 'fixtures'
    for path in sorted(shipped.glob('*.pod')):
        put('layout', path.name, path.read_bytes())
        put('ini', path.name, path.read_bytes())
    for target in ('ini', 'project'):
        put(target, 'default.tbd', (shipped / 'default.tbd').read_bytes())
    for name, data in ini_files():
        put('ini', name, data)
        put('layout', name, data)
    for name, data in bitmaps():
        put('bmp', name, data)
        put('blur_bmp', name, data)
    for name in ('default.imd', 'Default.im6'):
        put('bmp', name + '.bmp', (shipped / name).read_bytes())
    for name, data in icons():
        put('ico', name, data)
    for name, data in emfs():
        put('emf', name, data)
    for name, data in wmfs():
        put('wmf', name, data)
    for path in sorted(fixtures.glob('*')):
        kind = path.suffix.lstrip('.').replace('jpg', 'jpeg')
        if kind in ('jpeg', 'emf', 'wmf', 'bmp'):
            put(kind, path.name, path.read_bytes())
            if kind == 'jpeg':
                put('blur_jpeg', path.name, path.read_bytes())
    if args.zastrel:
        with tempfile.TemporaryDirectory() as work:
            for name, data in bitmaps():
                if name not in ('rgb24.bmp', 'top-down.bmp'):  # the tool blurs 24-bit bitmaps
                    continue
                source = pathlib.Path(work) / name
                source.write_bytes(data)
                target = source.with_suffix('.jpg')
                subprocess.run([args.zastrel, '--blur', '1', str(source), str(target)], check=True,
                               stdout=subprocess.DEVNULL)
                put('jpeg', target.name, target.read_bytes())
                put('blur_jpeg', target.name, target.read_bytes())
    for folder in sorted(out.iterdir()):
        print(f'{folder.name}: {len(list(folder.iterdir()))} seeds')


if __name__ == '__main__':
    main()
