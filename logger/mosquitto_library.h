// The libmosquitto functions the logger's broker output uses, taken from the
// library at run time, so that a logger run without --mqtt never loads it.
#pragma once
#include <mosquitto.h>

struct MosquittoLibrary {
  decltype(&mosquitto_lib_init) LibInit;
  decltype(&mosquitto_new) New;
  decltype(&mosquitto_destroy) Destroy;
  decltype(&mosquitto_username_pw_set) UsernamePwSet;
  decltype(&mosquitto_tls_set) TlsSet;
  decltype(&mosquitto_connect_callback_set) ConnectCallbackSet;
  decltype(&mosquitto_publish_callback_set) PublishCallbackSet;
  decltype(&mosquitto_log_callback_set) LogCallbackSet;
  decltype(&mosquitto_connect_async) ConnectAsync;
  decltype(&mosquitto_loop) Loop;
  decltype(&mosquitto_publish) Publish;
  decltype(&mosquitto_disconnect) Disconnect;
  decltype(&mosquitto_strerror) Strerror;
  decltype(&mosquitto_connack_string) ConnackString;
};

// Null when libmosquitto.so.1 or one of the functions cannot be had, with
// the loader's reason in `why`. Opened and initialised on the first call.
const MosquittoLibrary* OpenMosquittoLibrary(const char** why);
