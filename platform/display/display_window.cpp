// The window display: an SDL2 window showing the screen scaled by whole
// factors, nearest neighbour, aspect kept. SDL is opened at the first start
// only; a stop hides the window and a start shows the same window again,
// where the user left it and at the size it had. The window goes with the
// process: SDL_Quit would hand X errors still on their way back to Xlib's
// own handler, which ends the process with status 1.
#include <dlfcn.h>

#include <cstdlib>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/display/private/display_choice.h"
#include "platform/display/display_service.h"
#include "platform/base/interrupt_signal.h"
#include "platform/display/private/key_queue.h"
#include "platform/display/keys.h"
#include "platform/base/monotonic_clock.h"
#include "platform/display/private/sdl_library.h"

namespace {

constexpr int InitialScale = 2;
// A signal cannot wake SDL's wait: waits are cut into slices this long.
constexpr int LongestEventWaitMs = 200;

struct WindowState {
  const SdlLibrary* sdl = nullptr;
  SDL_Window* window = nullptr;
  bool shown = false;
  KeyQueue queue;
  Framebuffer lastScreen = {};
};
WindowState state;

void StorePixel(uint8_t* at, uint32_t pixel, int bytesPerPixel) {
  std::memcpy(at, &pixel, static_cast<size_t>(bytesPerPixel));  // the low bytes: little-endian
}

// Draws the last screen at the largest whole scale that fits, centred on a
// grey border.
void Draw() {
  const SdlLibrary& sdl = *state.sdl;
  SDL_Surface* surface = sdl.GetWindowSurface(state.window);
  if (surface == nullptr) return;
  int scale = surface->w / ScreenWidth < surface->h / ScreenHeight ? surface->w / ScreenWidth
                                                                    : surface->h / ScreenHeight;
  if (scale < 1) scale = 1;
  const int left = (surface->w - ScreenWidth * scale) / 2;
  const int top = (surface->h - ScreenHeight * scale) / 2;
  const uint32_t border = sdl.MapRGB(surface->format, 96, 96, 96);
  const uint32_t paper = sdl.MapRGB(surface->format, 255, 255, 255);
  const uint32_t ink = sdl.MapRGB(surface->format, 0, 0, 0);
  sdl.FillRect(surface, nullptr, border);
  if (SDL_MUSTLOCK(surface) && sdl.LockSurface(surface) != 0) return;
  const int bytesPerPixel = surface->format->BytesPerPixel;
  uint8_t* pixels = static_cast<uint8_t*>(surface->pixels);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int repeat = 0; repeat < scale; ++repeat) {
      const int surfaceY = top + y * scale + repeat;
      if (surfaceY < 0 || surfaceY >= surface->h) continue;
      uint8_t* row = pixels + static_cast<ptrdiff_t>(surfaceY) * surface->pitch;
      for (int x = 0; x < ScreenWidth; ++x) {
        const uint32_t colour = PixelIsInk(state.lastScreen, x, y) ? ink : paper;
        for (int step = 0; step < scale; ++step) {
          const int surfaceX = left + x * scale + step;
          if (surfaceX < 0 || surfaceX >= surface->w) continue;
          StorePixel(row + surfaceX * bytesPerPixel, colour, bytesPerPixel);
        }
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) sdl.UnlockSurface(surface);
  sdl.UpdateWindowSurface(state.window);
}

// The key word of a key that types no text; 0 for the others, whose
// characters come as text input.
uint16_t KeyWordOfKey(const SDL_Keysym& key) {
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    return FunctionKeyWord(key.sym - SDLK_F1 + 1, ((key.mod & KMOD_SHIFT) ? ModifierShift : 0) |
                                                       ((key.mod & KMOD_CTRL) ? ModifierCtrl : 0) |
                                                       ((key.mod & KMOD_ALT) ? ModifierAlt : 0));
  }
  switch (key.sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyEnter;
    case SDLK_ESCAPE: return KeyEsc;
    case SDLK_TAB: return (key.mod & KMOD_SHIFT) ? KeyShiftTab : KeyTab;
    case SDLK_BACKSPACE: return KeyBackspace;
    case SDLK_UP: return KeyUp;
    case SDLK_DOWN: return KeyDown;
    case SDLK_LEFT: return KeyLeft;
    case SDLK_RIGHT: return KeyRight;
    case SDLK_HOME: return KeyHome;
    case SDLK_END: return KeyEnd;
    case SDLK_PAGEUP: return KeyPgUp;
    case SDLK_PAGEDOWN: return KeyPgDn;
    case SDLK_INSERT: return KeyIns;
    case SDLK_DELETE: return KeyDel;
    default: return 0;
  }
}

// Typed text, UTF-8, as character keys; characters without a code page 437
// byte and control characters are dropped.
void KeepTypedText(const char* text) {
  for (uint16_t word : KeysOfText(text, false)) state.queue.ready.push_back(word);
}

void Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      state.queue.endRequested = true;
      break;
    case SDL_KEYDOWN:
      if (uint16_t word = KeyWordOfKey(event.key.keysym)) state.queue.ready.push_back(word);
      break;
    case SDL_TEXTINPUT:
      KeepTypedText(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Draw();
      }
      break;
    default:
      break;
  }
}

// Waits up to timeoutMs for one event and handles it with any that follow.
void PumpEvents(int timeoutMs) {
  SDL_Event event;
  if (timeoutMs <= 0 ? !state.sdl->PollEvent(&event) : !state.sdl->WaitEventTimeout(&event, timeoutMs)) return;
  Handle(event);
  while (state.sdl->PollEvent(&event)) Handle(event);
}

// Xlib's own handler ends the process on any protocol error, also on one
// about a helper window SDL keeps for itself while it shuts down. Such an
// error must not end the thermometer, perhaps in the middle of a series.
int IgnoreXError(void*, void*) { return 0; }

void KeepXErrorsFromEndingTheProgram() {
  using Handler = int (*)(void*, void*);
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  auto setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11, "XSetErrorHandler"));
  if (setHandler != nullptr) setHandler(IgnoreXError);
  dlclose(x11);
}

// Only a display someone sees: without one SDL would settle for an
// invisible offscreen window and the program would wait for keys forever.
// Only the kinds the environment names are tried: libwayland writes its own
// complaint to stderr when it finds no runtime folder, and cron mails that.
std::string VideoDrivers() {
  std::string drivers;
  if (std::getenv("DISPLAY") != nullptr) drivers = "x11";
  if (std::getenv("WAYLAND_DISPLAY") != nullptr) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

void Show() {
  state.sdl->ShowWindow(state.window);
  state.sdl->RaiseWindow(state.window);
  state.shown = true;
  Draw();
}

Failure Start() {
  WatchInterrupt();
  if (state.window != nullptr) {
    if (!state.shown) Show();
    return Failure{};
  }
  const std::string drivers = VideoDrivers();
  if (drivers.empty()) {
    return Failure(FailureWhat::DisplayNotSet, 0, "");
  }
  const SdlLibrary* sdl = OpenSdlLibrary();
  if (sdl == nullptr) {
    return Failure(FailureWhat::DisplayNoLibrary, 0, "");
  }
  // The program's own signal handling stays (interrupt_signal.h).
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl->SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (sdl->Init(SDL_INIT_VIDEO) != 0) {
    return Failure(FailureWhat::DisplayNotOpened, 0, "", sdl->GetError());
  }
  const char* driver = sdl->GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) KeepXErrorsFromEndingTheProgram();
  if (driver == nullptr || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
    sdl->Quit();
    return Failure(FailureWhat::DisplayNoX11Wayland, 0, "");
  }
  SDL_Window* window = sdl->CreateWindow("Kalvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         ScreenWidth * InitialScale, ScreenHeight * InitialScale,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    const Failure failure(FailureWhat::DisplayNoWindow, 0, "", sdl->GetError());
    sdl->Quit();
    return failure;
  }
  sdl->SetWindowMinimumSize(window, ScreenWidth, ScreenHeight);
  sdl->StartTextInput();
  state.sdl = sdl;
  state.window = window;
  state.shown = true;
  std::memset(&state.lastScreen, 0, sizeof state.lastScreen);
  Draw();
  return Failure{};
}

void Stop() {
  if (state.window == nullptr || !state.shown) return;
  state.sdl->HideWindow(state.window);
  state.shown = false;
  // Hidden at once, not at the next wait for events.
  SDL_Event event;
  while (state.sdl->PollEvent(&event)) Handle(event);
}

void Present(const Framebuffer& screen) {
  if (state.window == nullptr || !state.shown) return;
  state.lastScreen = screen;
  Draw();
}

int WaitKey() {
  if (state.window == nullptr || !state.shown) return KeyEndOfInput;
  return TakeQueuedKey(state.queue, [] { PumpEvents(LongestEventWaitMs); });
}

bool SleepMs(unsigned milliseconds) {
  if (state.window == nullptr || !state.shown) return SleepWithoutDisplay(milliseconds);
  return WaitQueueingKeys(state.queue, milliseconds, [](long left) {
    PumpEvents(static_cast<int>(left < LongestEventWaitMs ? left : LongestEventWaitMs));
  });
}

}  // namespace

const DisplayService& WindowDisplay() {
  static const DisplayService service{"window", Start, Stop, Present, WaitKey, SleepMs};
  return service;
}
