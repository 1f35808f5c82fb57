/*
 * Draws a 600 by 600 SVG picture for a song, using numbers derived from its seed and title, so the
 * same song gets the same picture. Seed and title are hashed into the start of one generator, and
 * each position, size and tint that varies takes the next number from it. The order of the draws
 * is therefore part of the result: adding, removing or moving one changes everything drawn after
 * it. Elements are written back to front, since SVG paints later ones over earlier ones.
 */
#include "tools/adserver/AdPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace adserver {
namespace {

// A small stable generator (SplitMix64): the picture must not change between builds.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    // The state only steps by a constant, wrapping at 64 bits, and the scrambling works on a copy.
    // Any seed will do, zero included.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // The top 53 bits fill a double's precision exactly; dividing by 2^53 gives a value from 0 up to
  // but not including 1.
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  double Between(double low, double high) { return low + (high - low) * Unit(); }

 private:
  std::uint64_t state_;
};

// FNV-1a over the title's bytes, with the seed mixed into the starting value, so songs sharing a
// seed still differ by title. Reading bytes as unsigned gives the same hash whether or not plain
// char is signed.
std::uint64_t Mix(std::uint64_t seed, const std::string& title) {
  std::uint64_t h = seed ^ 0xcbf29ce484222325ULL;
  for (unsigned char c : title) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

// A colour from hue (0..360), saturation and lightness (0..1), as #rrggbb.
std::string Hsl(double hue, double s, double l) {
  // Brings any hue into 0..360, so callers can add offsets freely: 400 becomes 40 and -30 becomes
  // 330.
  hue = std::fmod(std::fmod(hue, 360) + 360, 360);
  const double c = (1 - std::fabs(2 * l - 1)) * s;
  const double x = c * (1 - std::fabs(std::fmod(hue / 60, 2) - 1));
  // Added to all three channels to reach the lightness. For hue 30, saturation 0.45 and lightness
  // 0.32, c is 0.288, x is 0.144 and m is 0.176, giving 118, 82, 45 or #76522d.
  const double m = l - c / 2;
  double r = 0, g = 0, b = 0;
  if (hue < 60) {
    r = c, g = x;
  } else if (hue < 120) {
    r = x, g = c;
  } else if (hue < 180) {
    g = c, b = x;
  } else if (hue < 240) {
    g = x, b = c;
  } else if (hue < 300) {
    r = x, b = c;
  } else {
    r = c, b = x;
  }
  // Exactly room for '#', six digits and the terminator, which holds as long as each channel stays
  // within 0..255.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround((r + m) * 255)),
                static_cast<int>(std::lround((g + m) * 255)), static_cast<int>(std::lround((b + m) * 255)));
  return text;
}

}  // namespace

std::string AdPictureSvg(const PictureSeed& song) {
  Draws draw(Mix(song.seed, song.title));
  const double hue = draw.Between(0, 360);
  // At least 120 degrees from the sky's hue either way round, so the accent stands out from the
  // background. It can pass 360, which Hsl wraps.
  const double accent = hue + draw.Between(120, 220);
  std::ostringstream svg;
  svg.setf(std::ios::fixed);
  // One decimal for doubles keeps the text short; integers print unchanged.
  svg.precision(1);
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"600\" viewBox=\"0 0 600 600\">\n"
      << "<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
      << "<stop offset=\"0\" stop-color=\"" << Hsl(hue, 0.55, 0.18) << "\"/>"
      << "<stop offset=\"1\" stop-color=\"" << Hsl(hue + 30, 0.6, 0.42) << "\"/></linearGradient>"
      << "<radialGradient id=\"ball\" cx=\"0.35\" cy=\"0.35\" r=\"0.7\">"
      << "<stop offset=\"0\" stop-color=\"#ffb25a\"/><stop offset=\"1\" stop-color=\"#d65a12\"/></radialGradient>"
      << "</defs>\n<rect width=\"600\" height=\"600\" fill=\"url(#sky)\"/>\n";
  // Stars.
  for (int i = 0; i < 28; ++i) {
    svg << "<circle cx=\"" << draw.Between(0, 600) << "\" cy=\"" << draw.Between(0, 300) << "\" r=\""
        << draw.Between(0.8, 2.6) << "\" fill=\"#ffffff\" fill-opacity=\"" << draw.Between(0.3, 0.9) << "\"/>\n";
  }
  // The record of sound rings behind everything, turned by the song's own amount.
  const double cx = draw.Between(210, 390);
  const double cy = draw.Between(190, 250);
  svg << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"170\" fill=\"" << Hsl(accent, 0.45, 0.12)
      << "\" fill-opacity=\"0.85\"/>\n";
  // Radii run from 60 to 156 in steps of 16, inside the disc of 170 and clear of the label of 34.
  for (int ring = 0; ring < 7; ++ring) {
    svg << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"" << 60 + ring * 16 << "\" fill=\"none\" stroke=\""
        << Hsl(accent + ring * 9, 0.7, 0.55) << "\" stroke-width=\"" << draw.Between(1.5, 4) << "\" stroke-opacity=\""
        << draw.Between(0.35, 0.8) << "\"/>\n";
  }
  svg << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"34\" fill=\"" << Hsl(accent, 0.8, 0.6) << "\"/>\n";
  // The court floor.
  svg << "<path d=\"M0 430 L600 430 L600 600 L0 600 Z\" fill=\"" << Hsl(30, 0.45, 0.32) << "\"/>\n"
      << "<path d=\"M0 430 L600 430\" stroke=\"#f4e6c8\" stroke-width=\"4\"/>\n"
      << "<path d=\"M120 600 Q300 470 480 600\" fill=\"none\" stroke=\"#f4e6c8\" stroke-width=\"4\" stroke-opacity=\"0.7\"/>\n";
  // Beat bars along the floor: taller for faster songs.
  const double bars = 14;
  // The clamp keeps odd tempos drawable: the full height runs from 41 at 60 bpm to 90 at 200, and
  // is 62 at 120.
  const double height = 20 + std::clamp(song.bpm, 60, 200) * 0.35;
  for (int i = 0; i < static_cast<int>(bars); ++i) {
    const double h = height * draw.Between(0.35, 1.0);
    // SVG's y grows downwards, so subtracting the height stands each bar on the line at 580. The
    // last bar starts at 551 and ends at 577, inside the picture.
    svg << "<rect x=\"" << 18 + i * 41 << "\" y=\"" << 580 - h << "\" width=\"26\" height=\"" << h
        << "\" rx=\"6\" fill=\"" << Hsl(accent + i * 6, 0.75, 0.6) << "\" fill-opacity=\"0.85\"/>\n";
  }
  // The hoop on the right, the ball's arc from the left into it.
  const double hoopY = draw.Between(250, 300);
  // The post's height is 600 minus its top, so it reaches the bottom edge wherever the hoop sits.
  // Board, rim and net hang on the same value and move together.
  svg << "<rect x=\"520\" y=\"" << hoopY - 90 << "\" width=\"12\" height=\"" << 600 - hoopY + 90
      << "\" fill=\"#cfd6e2\"/>\n"
      << "<rect x=\"470\" y=\"" << hoopY - 100 << "\" width=\"90\" height=\"64\" rx=\"6\" fill=\"#ffffff\" fill-opacity=\"0.9\"/>\n"
      << "<ellipse cx=\"470\" cy=\"" << hoopY << "\" rx=\"44\" ry=\"10\" fill=\"none\" stroke=\"#ff5a36\" stroke-width=\"6\"/>\n"
      << "<path d=\"M430 " << hoopY << " L448 " << hoopY + 54 << " L492 " << hoopY + 54 << " L510 " << hoopY
      << "\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3\" stroke-opacity=\"0.8\"/>\n";
  const double startY = draw.Between(330, 400);
  // The curve ends 30 above the rim and a little left of its centre.
  svg << "<path d=\"M60 " << startY << " Q260 " << draw.Between(20, 90) << " 455 " << hoopY - 30
      << "\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"4\" stroke-dasharray=\"10 12\" stroke-opacity=\"0.6\"/>\n";
  const double bx = draw.Between(250, 330);
  const double by = draw.Between(90, 150);
  svg << "<circle cx=\"" << bx << "\" cy=\"" << by << "\" r=\"38\" fill=\"url(#ball)\"/>\n"
      << "<path d=\"M" << bx - 38 << " " << by << " L" << bx + 38 << " " << by << " M" << bx << " " << by - 38 << " L"
      << bx << " " << by + 38 << "\" stroke=\"#5a2406\" stroke-width=\"3\"/>\n"
      << "<path d=\"M" << bx - 27 << " " << by - 27 << " Q" << bx << " " << by << " " << bx - 27 << " " << by + 27
      << " M" << bx + 27 << " " << by - 27 << " Q" << bx << " " << by << " " << bx + 27 << " " << by + 27
      << "\" fill=\"none\" stroke=\"#5a2406\" stroke-width=\"3\"/>\n";
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace adserver
