// A libmosquitto.so.1 that has only its first function, as a broken or
// foreign build of the library would: the logger must name what is missing.
extern "C" int mosquitto_lib_init() { return 0; }
