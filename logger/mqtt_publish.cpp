#include "logger/mqtt_publish.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/settings_file.h"
#include "logger/mosquitto_library.h"
#include "logger/reading_outputs.h"

namespace {

// The whole exchange, from connecting to the broker's last acknowledgement.
constexpr int PublishSeconds = 10;
constexpr int LoopStepMs = 100;
constexpr int KeepAliveSeconds = 30;
constexpr int MessageCount = 2;

struct Session {
  int connack = -1;  // the broker's answer to CONNECT; -1 before it came
  int acknowledged = 0;
  std::string lastLog;  // the library's latest warning or error, for the message
};

void OnConnect(mosquitto*, void* data, int code) { static_cast<Session*>(data)->connack = code; }
void OnPublish(mosquitto*, void* data, int) { ++static_cast<Session*>(data)->acknowledged; }
void OnLog(mosquitto*, void* data, int level, const char* text) {
  if ((level & (MOSQ_LOG_ERR | MOSQ_LOG_WARNING)) != 0) static_cast<Session*>(data)->lastLog = text;
}

struct Credentials {
  std::string user, password;
  bool given = false;
};

void StripLineEnd(std::string& text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
}

// From the file when one is named, else from KALVEX_MQTT_USERNAME and
// KALVEX_MQTT_PASSWORD; never from the command line.
bool ReadCredentials(const std::string& fileName, Credentials& credentials, std::string& error) {
  if (fileName.empty()) {
    const char* user = std::getenv("KALVEX_MQTT_USERNAME");
    const char* password = std::getenv("KALVEX_MQTT_PASSWORD");
    credentials.given = user != nullptr;
    if (user != nullptr) credentials.user = user;
    if (password != nullptr) credentials.password = password;
    return true;
  }
  FILE* file = std::fopen(fileName.c_str(), "re");
  struct stat status {};
  if (file == nullptr || fstat(fileno(file), &status) != 0) {
    error = "cannot read the credentials file " + NameWithFolder(fileName) + ": " +
            std::strerror(errno);
    if (file != nullptr) std::fclose(file);
    return false;
  }
  if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    std::fclose(file);
    error = "the credentials file " + NameWithFolder(fileName) +
            " may be read by others; refused (chmod 600 it)";
    return false;
  }
  char line[1024];
  for (std::string* field : {&credentials.user, &credentials.password}) {
    if (std::fgets(line, sizeof line, file) == nullptr) break;
    *field = line;
    StripLineEnd(*field);
  }
  std::fclose(file);
  credentials.given = !credentials.user.empty();
  if (!credentials.given) error = "no user in the credentials file " + NameWithFolder(fileName);
  return credentials.given;
}

std::string Where(const MqttTarget& target) {
  return target.host + ":" + std::to_string(target.port);
}

// The library's words for a failed call, with its latest log line.
std::string Failure(const MosquittoLibrary& m, int code, const Session& session) {
  std::string why = code == MOSQ_ERR_ERRNO ? std::strerror(errno) : m.Strerror(code);
  if (!session.lastLog.empty()) why += " (" + session.lastLog + ")";
  return why;
}

// Runs the client's network loop until `done` or the deadline. False with
// the reason in `error` when the connection fails.
template <typename Done>
bool LoopUntil(const MosquittoLibrary& m, mosquitto* client, Session& session,
               std::chrono::steady_clock::time_point deadline, Done done, std::string& error) {
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      error = "no answer in " + std::to_string(PublishSeconds) + " s";
      return false;
    }
    int code = m.Loop(client, LoopStepMs, 1);
    if (code != MOSQ_ERR_SUCCESS && !done()) {
      error = Failure(m, code, session);
      return false;
    }
  }
  return true;
}

bool Exchange(const MosquittoLibrary& m, mosquitto* client, Session& session, const MqttPlan& plan,
              const ReadingRecord& record, std::string& error) {
  Credentials credentials;
  if (!ReadCredentials(plan.credentialsFile, credentials, error)) return false;
  if (credentials.given && m.UsernamePwSet(client, credentials.user.c_str(),
                                           credentials.password.c_str()) != MOSQ_ERR_SUCCESS) {
    error = "the credentials cannot be used";
    return false;
  }
  if (plan.target.tls) {
    const char* cafile = plan.cafile.empty() ? nullptr : plan.cafile.c_str();
    int code = m.TlsSet(client, cafile, cafile != nullptr ? nullptr : "/etc/ssl/certs", nullptr,
                        nullptr, nullptr);
    if (code != MOSQ_ERR_SUCCESS) {
      error = std::string("TLS cannot be set up: ") + Failure(m, code, session);
      return false;
    }
  }
  const std::string where = Where(plan.target);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(PublishSeconds);
  int code = m.ConnectAsync(client, plan.target.host.c_str(), plan.target.port, KeepAliveSeconds);
  if (code != MOSQ_ERR_SUCCESS) {
    error = "cannot reach the broker " + where + ": " + Failure(m, code, session);
    return false;
  }
  std::string why;
  if (!LoopUntil(
          m, client, session, deadline, [&] { return session.connack >= 0; }, why)) {
    error = "cannot reach the broker " + where + ": " + why;
    return false;
  }
  if (session.connack != 0) {
    error = "the broker " + where + " refused the connection: " + m.ConnackString(session.connack);
    return false;
  }
  char state[ReadingJsonSize];
  FormatReadingJson(record, state, sizeof state);
  const std::string config = DiscoveryConfig(plan, record.name);
  const std::string topics[MessageCount] = {DiscoveryTopic(plan, record.name),
                                            StateTopic(plan, record.name)};
  const std::string payloads[MessageCount] = {config, state};
  for (int i = 0; i < MessageCount; ++i) {
    code = m.Publish(client, nullptr, topics[i].c_str(), static_cast<int>(payloads[i].size()),
                     payloads[i].data(), 1, true);
    if (code != MOSQ_ERR_SUCCESS) {
      error = "cannot publish to " + where + ": " + Failure(m, code, session);
      return false;
    }
  }
  if (!LoopUntil(
          m, client, session, deadline, [&] { return session.acknowledged >= MessageCount; },
          why)) {
    error = "the broker " + where + " did not take the messages: " + why;
    return false;
  }
  m.Disconnect(client);
  m.Loop(client, LoopStepMs, 1);
  return true;
}

}  // namespace

bool ParseMqttUrl(const char* url, MqttTarget& target) {
  std::string text = url;
  std::string rest;
  if (text.rfind("mqtt://", 0) == 0) {
    target.tls = false;
    target.port = 1883;
    rest = text.substr(7);
  } else if (text.rfind("mqtts://", 0) == 0) {
    target.tls = true;
    target.port = 8883;
    rest = text.substr(8);
  } else {
    return false;
  }
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  size_t hostEnd;
  if (!rest.empty() && rest[0] == '[') {
    hostEnd = rest.find(']');
    if (hostEnd == std::string::npos) return false;
    target.host = rest.substr(1, hostEnd - 1);
    ++hostEnd;
  } else {
    hostEnd = rest.find(':');
    if (hostEnd == std::string::npos) hostEnd = rest.size();
    target.host = rest.substr(0, hostEnd);
  }
  if (target.host.empty() || target.host.find_first_of("/@?#") != std::string::npos) return false;
  if (hostEnd == rest.size()) return true;
  if (rest[hostEnd] != ':' || hostEnd + 1 == rest.size() || rest.size() - hostEnd > 6) return false;
  int port = 0;
  for (size_t i = hostEnd + 1; i < rest.size(); ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
    port = port * 10 + (rest[i] - '0');
  }
  if (port < 1 || port > 65535) return false;
  target.port = port;
  return true;
}

std::string StateTopic(const MqttPlan& plan, const char* name) {
  return plan.topicBase + "/" + name + "/state";
}

std::string DiscoveryTopic(const MqttPlan& plan, const char* name) {
  return plan.discoveryPrefix + "/sensor/kalvex_" + name + "/temperature/config";
}

std::string DiscoveryConfig(const MqttPlan& plan, const char* name) {
  const std::string id = std::string("kalvex_") + name;
  const std::string expiry =
      plan.expireAfter > 0 ? ",\"expire_after\":" + std::to_string(plan.expireAfter) : "";
  return "{\"name\":\"Temperature\",\"unique_id\":\"" + id + "_temperature\",\"state_topic\":\"" +
         StateTopic(plan, name) +
         "\",\"device_class\":\"temperature\",\"unit_of_measurement\":\"\xC2\xB0"
         "C\","
         "\"value_template\":\"{{ value_json.celsius }}\",\"state_class\":\"measurement\"" +
         expiry + ",\"device\":{\"identifiers\":[\"" + id + "\"],\"name\":\"Kalvex " + name +
         "\",\"manufacturer\":\"Kalvex\",\"model\":\"kalvlog\"},"
         "\"origin\":{\"name\":\"kalvlog\",\"sw_version\":\"" KALVEX_VERSION "\"}}";
}

bool PublishReading(const MqttPlan& plan, const ReadingRecord& record, std::string& error) {
  const char* why = nullptr;
  const MosquittoLibrary* m = OpenMosquittoLibrary(&why);
  if (m == nullptr) {
    error = std::string("--mqtt needs libmosquitto1: ") + (why != nullptr ? why : "not found");
    return false;
  }
  // A broker that closes the connection must not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  Session session;
  mosquitto* client = m->New(nullptr, true, &session);
  if (client == nullptr) {
    error = std::string("no MQTT client: ") + std::strerror(errno);
    return false;
  }
  m->ConnectCallbackSet(client, OnConnect);
  m->PublishCallbackSet(client, OnPublish);
  m->LogCallbackSet(client, OnLog);
  bool published = Exchange(*m, client, session, plan, record, error);
  m->Destroy(client);
  return published;
}

namespace {

// What a topic level may hold here: letters, digits, '_', '-' and '.', the
// levels split by single '/'; no wildcard, no '$', no empty level.
bool TopicWordsAreValid(const char* text) {
  if (*text == '\0' || *text == '/') return false;
  for (const char* p = text; *p != '\0'; ++p) {
    const bool plain = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') ||
                       (*p >= '0' && *p <= '9') || *p == '_' || *p == '-' || *p == '.';
    if (!plain && !(*p == '/' && p[1] != '/' && p[1] != '\0')) return false;
  }
  return true;
}

bool TakeUrl(LoggerOptions& options, const char* value, std::string& why) {
  options.mqtt = ParseMqttUrl(value, options.mqttPlan.target);
  if (!options.mqtt) why = "not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]";
  return options.mqtt;
}

bool TakeCafile(LoggerOptions& options, const char* value, std::string&) {
  options.mqttPlan.cafile = value;
  return true;
}

bool TakeCredentials(LoggerOptions& options, const char* value, std::string&) {
  options.mqttPlan.credentialsFile = value;
  return true;
}

bool TakeTopicWords(std::string& field, const char* value, std::string& why) {
  if (!TopicWordsAreValid(value)) {
    why = "topic levels of letters, digits, _, - and . split by single /";
    return false;
  }
  field = value;
  return true;
}

bool TakePrefix(LoggerOptions& options, const char* value, std::string& why) {
  return TakeTopicWords(options.mqttPlan.discoveryPrefix, value, why);
}

bool TakeBase(LoggerOptions& options, const char* value, std::string& why) {
  return TakeTopicWords(options.mqttPlan.topicBase, value, why);
}

// Whole seconds, at most nine digits (31 years).
bool TakeExpireAfter(LoggerOptions& options, const char* value, std::string& why) {
  const std::size_t length = std::strlen(value);
  if (length == 0 || length > 9 || std::strspn(value, "0123456789") != length) {
    why = "whole seconds, 0 for never";
    return false;
  }
  options.mqttPlan.expireAfter = std::atoi(value);
  return true;
}

bool Asked(const LoggerOptions& options) { return options.mqtt; }

// A missing CA file would reach the library as "Invalid function arguments".
bool Check(const LoggerOptions& options, std::string& why) {
  const MqttPlan& plan = options.mqttPlan;
  if (!options.mqtt && (!plan.cafile.empty() || !plan.credentialsFile.empty())) {
    why =
        "--mqtt-cafile and --mqtt-credentials (MqttCafile=, MqttCredentials=) need --mqtt or Mqtt=";
    return false;
  }
  if (!options.mqtt || plan.cafile.empty()) return true;
  const int fd = open(plan.cafile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) close(fd);
  if (fd < 0)
    why = "cannot read the CA file " + NameWithFolder(plan.cafile) + ": " + std::strerror(errno);
  return fd >= 0;
}

bool Write(const LoggerOptions& options, const ReadingRecord& record, std::string& why) {
  if (PublishReading(options.mqttPlan, record, why)) return true;
  why = "MQTT: " + why;
  return false;
}

const LoggerOption Options[] = {
    {'\0', "mqtt", OptionValue::Required, LoggerSection, "Mqtt",
     "  --mqtt URL              publish to mqtt://HOST[:PORT] or mqtts://HOST[:PORT]\n", TakeUrl},
    {'\0', "mqtt-cafile", OptionValue::Required, LoggerSection, "MqttCafile",
     "  --mqtt-cafile FILE      trust the broker certificates that FILE signs\n", TakeCafile},
    {'\0', "mqtt-credentials", OptionValue::Required, LoggerSection, "MqttCredentials",
     "  --mqtt-credentials FILE user and password on two lines (mode 0600)\n", TakeCredentials},
    {'\0', "mqtt-discovery-prefix", OptionValue::Required, LoggerSection, "DiscoveryPrefix",
     "  --mqtt-discovery-prefix PREFIX\n"
     "                          Home Assistant's discovery prefix (homeassistant)\n",
     TakePrefix},
    {'\0', "mqtt-topic-base", OptionValue::Required, LoggerSection, "TopicBase",
     "  --mqtt-topic-base BASE  the state goes to BASE/NAME/state (kalvex)\n", TakeBase},
    {'\0', "mqtt-expire-after", OptionValue::Required, LoggerSection, "ExpireAfter",
     "  --mqtt-expire-after SECONDS\n"
     "                          Home Assistant shows the sensor unavailable SECONDS\n"
     "                          after its last reading (1800; 0 never)\n",
     TakeExpireAfter},
};

}  // namespace

const ReadingOutput MqttOutput = {"MQTT", Options, sizeof Options / sizeof Options[0],
                                  Asked,  Check,   Write};
