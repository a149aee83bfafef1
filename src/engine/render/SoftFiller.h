#pragma once
// Our own triangle filler for the headless software renderer. SDL's software
// triangle filler divides twice in 64 bits for every pixel and was most of a
// headless frame; this one steps exact integer edge functions and affine
// texture coordinates, samples the nearest texel as SDL's does, and blends
// with SDL's BLEND arithmetic, so the picture stays the same.
#include <cstdint>
#include <span>

struct SDL_Vertex;

namespace mk {

// ARGB8888 pixels; the clip is [x0, x1) x [y0, y1) within the image.
struct FillTarget {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // pixels per row
  int width = 0;
  int height = 0;
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

// A picture as ARGB8888 with straight alpha.
struct FillPicture {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// Draws the triangles (every three `indices`, or every three vertices when
// empty) of vertices in pixels from the top-left corner, modulated by their
// colours and alpha blended onto the target; textured when `picture` is
// given, texture coordinates 0..1 across it. A pixel is covered when its
// centre is inside, edges shared by two triangles are drawn once (the
// top-left rule). Indices naming no vertex skip their triangle.
void FillTriangles(const FillTarget& target, const FillPicture* picture, std::span<const SDL_Vertex> vertices,
                   std::span<const int> indices);

}  // namespace mk
