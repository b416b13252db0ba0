// Writes a deterministic photo-like test picture (smooth colour fields, hard-edged shapes, fine
// texture and sensor-like noise) as a 24-bit BMP and as a JPEG of quality 95.
// Usage: zastrel_make_photo WIDTH HEIGHT OUT.bmp OUT.jpg

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include <cstdlib>
#include <string>
#include <vector>

#include "blur/PictureFiles.h"

// Makes a test picture in memory and writes it twice, once as a BMP and once as a JPEG. Each pixel
// starts from a smooth colour gradient. Any disc that covers the pixel replaces that colour. A
// texture pattern and random noise are then added, and the sum is clamped to a byte. Because the
// random engine has a fixed seed and is drawn in a fixed order (discs first, then noise per
// channel in row order), every run with the same size gives the same picture.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT OUT.bmp OUT.jpg\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    zastrel::Bitmap picture;
    if (!picture.allocate(width, height, 24)) {
        std::fprintf(stderr, "cannot allocate %d x %d\n", width, height);
        return 1;
    }
    // The noise below draws from this same engine, so adding a draw or reordering the loops
    // changes every later value.
    std::mt19937 random(20240611);
    std::normal_distribution<float> noise(0.0f, 4.0f);
    struct Disc {
        float x, y, r, colour[3];
    };
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The radius is 2% to 12% of the height: at height 1000, from 20 to 120 pixels.
    std::vector<Disc> discs(40);
    for (Disc& d : discs)
        d = {unit(random) * width,
             unit(random) * height,
             (0.02f + 0.1f * unit(random)) * height,
             {255 * unit(random), 255 * unit(random), 255 * unit(random)}};
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.row(y);
        const float v = float(y) / height;
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / width;
            // A sky-to-ground gradient with slow waves.
            float c[3] = {90 + 120 * v + 20 * std::sin(7 * u + 3 * v), 120 + 60 * std::sin(4 * u) * (1 - v),
                          200 - 150 * v + 25 * std::cos(5 * v + 2 * u)};
            // The discs are checked in order, so where they overlap the last one covering the
            // pixel wins. Its colour replaces the gradient outright, which gives the hard edges.
            for (const Disc& d : discs) {
                const float dx = x - d.x, dy = y - d.y;
                if (dx * dx + dy * dy < d.r * d.r) {
                    // The shade runs from 0.5 at the disc's top edge (dy = -r), through 0.75 at
                    // the centre, to 1.0 at the bottom edge (dy = r).
                    const float shade = 0.75f + 0.25f * (dy / d.r);
                    for (int k = 0; k < 3; ++k)
                        c[k] = d.colour[k] * shade;
                }
            }
            // Adds at most ±10, in a fine interference pattern that depends only on the pixel's
            // position.
            const float texture = 10 * std::sin(0.9f * x) * std::sin(0.7f * y);
            // The clamp is needed: the gradient alone reaches 90+120+20 = 230 in red, and texture
            // and noise can push past 255 or below 0. Converting such a float to a byte directly
            // would not give a usable value.
            for (int k = 0; k < 3; ++k)
                row[3 * x + k] = std::uint8_t(std::clamp(c[k] + texture + noise(random), 0.0f, 255.0f));
        }
    }
    std::string error;
    const zastrel::BitmapView view = zastrel::BitmapView::of(picture);
    // The || stops at the first failed save, so the JPEG is not written when the BMP fails, and
    // `error` holds that first failure.
    if (!zastrel::saveBitmap(view, argv[3], &error) ||
        !zastrel::saveJpeg(view, argv[4], zastrel::kJpegQuality, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
