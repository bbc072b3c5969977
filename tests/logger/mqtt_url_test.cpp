// Broker addresses as --mqtt takes them.
#include <gtest/gtest.h>

#include <string>

#include "logger/mqtt_publish.h"

namespace {

// `host`, `port` and `tls` are compared only when `valid` is true. Invalid cases leave them at
// their defaults.
struct UrlCase {
  const char* url;
  bool valid;
  const char* host = "";
  int port = 0;
  bool tls = false;
};

class MqttUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(MqttUrl, ReadsHostPortAndTls) {
  const UrlCase& c = GetParam();
  MqttTarget target;
  // The return value must match `valid`; on `false` the test stops there.
  ASSERT_EQ(ParseMqttUrl(c.url, target), c.valid) << c.url;
  if (!c.valid) return;
  EXPECT_EQ(target.host, c.host);
  EXPECT_EQ(target.port, c.port);
  EXPECT_EQ(target.tls, c.tls);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, MqttUrl,
    ::testing::Values(
        UrlCase{"mqtt://broker", true, "broker", 1883, false},
        UrlCase{"mqtts://broker.home", true, "broker.home", 8883, true},
        UrlCase{"mqtt://127.0.0.1:1884/", true, "127.0.0.1", 1884, false},
        UrlCase{"mqtts://[::1]:8884", true, "::1", 8884, true},
        UrlCase{"mqtt://[::1]", true, "::1", 1883, false},
        UrlCase{"mqtt://h:65535", true, "h", 65535, false},
        UrlCase{"mqtt://h:0", false, "", 0, false}, UrlCase{"mqtt://h:65536", false, "", 0, false},
        UrlCase{"mqtt://h:1234567", false, "", 0, false}, UrlCase{"mqtt://h:", false, "", 0, false},
        UrlCase{"mqtt://h:x1", false, "", 0, false}, UrlCase{"mqtt://", false, "", 0, false},
        UrlCase{"mqtt://user@h", false, "", 0, false},
        UrlCase{"mqtt://h/topic", false, "", 0, false}, UrlCase{"mqtt://[::1", false, "", 0, false},
        UrlCase{"mqtt://[::1]x", false, "", 0, false}, UrlCase{"http://h", false, "", 0, false},
        UrlCase{"MQTT://h", false, "", 0, false}, UrlCase{"h:1883", false, "", 0, false}));

// Home Assistant reads the sensor from these; a mistake here hides it.
TEST(MqttTopics, NameTheSensor) {
  // A default `MqttPlan` gives topic base `kalvex` and discovery prefix `homeassistant`.
  const MqttPlan plan;
  EXPECT_EQ(StateTopic(plan, "lab"), "kalvex/lab/state");
  EXPECT_EQ(DiscoveryTopic(plan, "lab"), "homeassistant/sensor/kalvex_lab/temperature/config");
}

}  // namespace
