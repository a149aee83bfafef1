#pragma once
// Makes the rendering components known to content files and Instantiate
// ("SpriteRenderer", "LineRenderer", "Camera"). Call once at start-up.
namespace mk {
void RegisterRenderTypes();
}  // namespace mk
