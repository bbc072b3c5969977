// The logger's broker output: the reading as a retained state message and
// Home Assistant's discovery config, so the sensor shows up there by itself.
#pragma once
#include <string>

#include "app/reading_record.h"

struct MqttTarget {
  std::string host;
  int port = 0;
  bool tls = false;
};

struct MqttPlan {
  MqttTarget target;
  const char* cafile = nullptr;           // TLS: trust this CA instead of the system's
  const char* credentialsFile = nullptr;  // user and password on two lines
};

// mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT] (8883); HOST may be an
// IPv6 address in brackets. False for anything else.
bool ParseMqttUrl(const char* url, MqttTarget& target);
// "kalvex/NAME/state" and "homeassistant/sensor/kalvex_NAME/temperature/config".
std::string StateTopic(const char* name);
std::string DiscoveryTopic(const char* name);
// Connects, publishes both messages retained with QoS 1, waits for the
// broker to take them and disconnects, all within a few seconds. False with
// the reason in `error` when the broker cannot be reached, refuses the
// credentials or the certificate, or the library is missing.
bool PublishReading(const MqttPlan& plan, const ReadingRecord& record, std::string& error);
