// --mqtt URL or [Logger] Mqtt=: the logger's broker output, the reading as a
// retained state message and Home Assistant's discovery config, so the
// sensor shows up there by itself and turns unavailable when the logger
// stops sending.
#pragma once
#include <string>

#include "app/reading_record.h"
#include "files/failure.h"

struct ReadingOutput;
extern const ReadingOutput MqttOutput;

struct MqttTarget {
  std::string host;
  int port = 0;
  bool tls = false;
};

// Seconds after the last reading when Home Assistant calls the sensor
// unavailable: three runs of a ten-minute timer.
constexpr int DefaultExpireAfter = 1800;

struct MqttPlan {
  MqttTarget target;
  std::string cafile;           // TLS: trust this CA instead of the system's; "" for none
  std::string credentialsFile;  // user and password on two lines; "" for none
  std::string discoveryPrefix = "homeassistant";
  std::string topicBase = "kalvex";
  int expireAfter = DefaultExpireAfter;  // 0: never
};

// mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT] (8883); HOST may be an
// IPv6 address in brackets. False for anything else.
bool ParseMqttUrl(const char* url, MqttTarget& target);
// "BASE/NAME/state" and "PREFIX/sensor/kalvex_NAME/temperature/config"
// (by default BASE kalvex, PREFIX homeassistant).
std::string StateTopic(const MqttPlan& plan, const char* name);
std::string DiscoveryTopic(const MqttPlan& plan, const char* name);
// Home Assistant's discovery config for the sensor `name`, with
// expire_after unless it is 0, and the origin with kalvlog's version.
std::string DiscoveryConfig(const MqttPlan& plan, const char* name);
// Connects, publishes both messages retained with QoS 1, waits for the
// broker to take them and disconnects, all within a few seconds. False with
// the reason in `error` when the broker cannot be reached, refuses the
// credentials or the certificate, or the library is missing.
Failure PublishReading(const MqttPlan& plan, const ReadingRecord& record);
