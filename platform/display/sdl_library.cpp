// Opens libSDL2 with dlopen and takes its functions by name.
#include "platform/display/sdl_library.h"

#include <dlfcn.h>

namespace {

// Stores the dlsym result in the member even when it is null, so the caller checks the returned
// flag rather than the member.
template <typename Function>
bool Take(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

bool Load(SdlLibrary* sdl) {
  // RTLD_NOW resolves every symbol at load time, so a broken library fails here rather than at a
  // later call, and RTLD_LOCAL keeps SDL's symbols out of the global lookup.
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  // The && chain stops at the first missing function. The library is then closed and
  // OpenSdlLibrary gives null, so a partly filled table is never handed out.
  bool all = Take(library, "SDL_SetHint", &sdl->SetHint) && Take(library, "SDL_Init", &sdl->Init) &&
             Take(library, "SDL_Quit", &sdl->Quit) && Take(library, "SDL_GetCurrentVideoDriver", &sdl->GetCurrentVideoDriver) &&
             Take(library, "SDL_CreateWindow", &sdl->CreateWindow) &&
             Take(library, "SDL_ShowWindow", &sdl->ShowWindow) && Take(library, "SDL_HideWindow", &sdl->HideWindow) &&
             Take(library, "SDL_RaiseWindow", &sdl->RaiseWindow) &&
             Take(library, "SDL_SetWindowMinimumSize", &sdl->SetWindowMinimumSize) &&
             Take(library, "SDL_GetWindowSurface", &sdl->GetWindowSurface) &&
             Take(library, "SDL_UpdateWindowSurface", &sdl->UpdateWindowSurface) &&
             Take(library, "SDL_LockSurface", &sdl->LockSurface) &&
             Take(library, "SDL_UnlockSurface", &sdl->UnlockSurface) &&
             Take(library, "SDL_MapRGB", &sdl->MapRGB) && Take(library, "SDL_FillRect", &sdl->FillRect) &&
             Take(library, "SDL_PollEvent", &sdl->PollEvent) &&
             Take(library, "SDL_WaitEventTimeout", &sdl->WaitEventTimeout) &&
             Take(library, "SDL_StartTextInput", &sdl->StartTextInput) &&
             Take(library, "SDL_GetError", &sdl->GetError);
  if (!all) dlclose(library);
  return all;
}

}  // namespace

const SdlLibrary* OpenSdlLibrary() {
  // The static initializer runs Load once, on the first call, and a failed load is not retried.
  // Every later call gives the same pointer or the same null.
  static SdlLibrary sdl;
  static const bool loaded = Load(&sdl);
  return loaded ? &sdl : nullptr;
}
