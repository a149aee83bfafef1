#pragma once
// Connects the UI toolkit to the engine's renderer and pointer input: a
// screen pass that draws every root canvas over the world, and a pointer
// sink through which Input hands presses on the UI to UiPointer (presses
// elsewhere go on to the world's colliders). Installed on the current
// engine and gone with it; repeated calls do nothing. Main thread.
namespace mk {

void InstallUiBridge();
void UninstallUiBridge();

}  // namespace mk
