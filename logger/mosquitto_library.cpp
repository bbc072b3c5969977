// Opens libmosquitto with dlopen and takes its functions by name.
#include "logger/mosquitto_library.h"

#include <dlfcn.h>

#include <string>

namespace {

// Casts the `dlsym` result to the field's function-pointer type and stores it even when it is
// null, so the return value is the only sign the name was found.
template <typename Function>
bool Take(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

// A copy: the loader's text lives in the library's memory, which dlclose
// gives back.
std::string loadFailure;

// `dlerror` gives the latest loader error once and then clears it; when there is none, "" is
// stored, which `OpenMosquittoLibrary` hands back as a null reason.
void NoteLoadFailure() {
  const char* why = dlerror();
  loadFailure = why != nullptr ? why : "";
}

bool Load(MosquittoLibrary* m) {
  // `RTLD_NOW` resolves every symbol at open, so a library with a broken dependency fails here
  // rather than at a later call.
  void* library = dlopen("libmosquitto.so.1", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    NoteLoadFailure();
    return false;
  }
  // `&&` stops at the first name not found, leaving the later fields unset; the struct is then
  // never handed out.
  bool all = Take(library, "mosquitto_lib_init", &m->LibInit) &&
             Take(library, "mosquitto_new", &m->New) &&
             Take(library, "mosquitto_destroy", &m->Destroy) &&
             Take(library, "mosquitto_username_pw_set", &m->UsernamePwSet) &&
             Take(library, "mosquitto_tls_set", &m->TlsSet) &&
             Take(library, "mosquitto_connect_callback_set", &m->ConnectCallbackSet) &&
             Take(library, "mosquitto_publish_callback_set", &m->PublishCallbackSet) &&
             Take(library, "mosquitto_log_callback_set", &m->LogCallbackSet) &&
             Take(library, "mosquitto_connect_async", &m->ConnectAsync) &&
             Take(library, "mosquitto_loop", &m->Loop) &&
             Take(library, "mosquitto_publish", &m->Publish) &&
             Take(library, "mosquitto_disconnect", &m->Disconnect) &&
             Take(library, "mosquitto_strerror", &m->Strerror) &&
             Take(library, "mosquitto_connack_string", &m->ConnackString);
  if (!all) {
    NoteLoadFailure();
    dlclose(library);
    return false;
  }
  // Runs only after every function was found, and once per process because `Load` runs once.
  m->LibInit();
  return true;
}

}  // namespace

const MosquittoLibrary* OpenMosquittoLibrary(const char** why) {
  static MosquittoLibrary library;
  // A function-local static is initialised once, even with concurrent callers, so a failed load is
  // never retried and later calls get the same answer.
  static const bool loaded = Load(&library);
  *why = loadFailure.empty() ? nullptr : loadFailure.c_str();
  return loaded ? &library : nullptr;
}
