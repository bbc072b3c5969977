// The few SDL2 functions the window display uses, taken from the library
// at run time, so that programs not showing a window never load SDL or X.
#pragma once
#include <SDL2/SDL.h>

struct SdlLibrary {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_Init) Init;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_ShowWindow) ShowWindow;
  decltype(&SDL_HideWindow) HideWindow;
  decltype(&SDL_RaiseWindow) RaiseWindow;
  decltype(&SDL_SetWindowMinimumSize) SetWindowMinimumSize;
  decltype(&SDL_GetWindowSurface) GetWindowSurface;
  decltype(&SDL_UpdateWindowSurface) UpdateWindowSurface;
  decltype(&SDL_LockSurface) LockSurface;
  decltype(&SDL_UnlockSurface) UnlockSurface;
  decltype(&SDL_MapRGB) MapRGB;
  decltype(&SDL_FillRect) FillRect;
  decltype(&SDL_PollEvent) PollEvent;
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
  decltype(&SDL_StartTextInput) StartTextInput;
  decltype(&SDL_GetError) GetError;
};

// Null when libSDL2-2.0.so.0 or one of the functions cannot be had. The
// library is opened on the first call and kept.
const SdlLibrary* OpenSdlLibrary();
