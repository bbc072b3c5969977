#include "logger/mqtt_publish.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "app/settings_file.h"
#include "files/plain_file.h"
#include "logger/mosquitto_library.h"
#include "logger/reading_outputs.h"
#include "platform/base/interrupt_signal.h"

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
  bool connectLeft = false;  // a connect still runs in its thread (ConnectWithin)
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

// A user or password longer than this is no line a person wrote: cut, it
// would be sent in two pieces without a word.
constexpr int CredentialLineBytes = 1023;

// The next line without its end into `field` ("" at the end of the file);
// false when it is longer than CredentialLineBytes.
bool ReadCredentialLine(FILE* file, std::string& field) {
  field.clear();
  for (int c = std::getc(file); c != EOF && c != '\n'; c = std::getc(file)) {
    if (field.size() > CredentialLineBytes) return false;  // a line without end, too
    field += static_cast<char>(c);
  }
  while (!field.empty() && field.back() == '\r') field.pop_back();
  return field.size() <= CredentialLineBytes;
}

// From the file when one is named, else from KALVEX_MQTT_USERNAME and
// KALVEX_MQTT_PASSWORD; never from the command line.
Failure ReadCredentials(const std::string& fileName, Credentials& credentials) {
  if (fileName.empty()) {
    const char* user = std::getenv("KALVEX_MQTT_USERNAME");
    const char* password = std::getenv("KALVEX_MQTT_PASSWORD");
    credentials.given = user != nullptr;
    if (user != nullptr) credentials.user = user;
    if (password != nullptr) credentials.password = password;
    return {};
  }
  // Opened as the data file is: a named pipe would hang the run for good.
  int fd = -1;
  Failure failure = OpenPlainFile(fileName.c_str(), O_RDONLY, 0, fd);
  FILE* file = fd >= 0 ? fdopen(fd, "r") : nullptr;
  struct stat status {};
  if (fd >= 0 && (file == nullptr || fstat(fileno(file), &status) != 0)) failure = FailureOf(fileName);
  failure.name = NameWithFolder(fileName);
  if (Failed(failure)) {
    if (file != nullptr) std::fclose(file);
    else if (fd >= 0) close(fd);
    return FailureAs(FailureWhat::CredentialsFile, failure);
  }
  if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    std::fclose(file);
    return FailureAs(FailureWhat::CredentialsOpen, failure);
  }
  bool tooLong = false;
  for (std::string* field : {&credentials.user, &credentials.password})
    tooLong = tooLong || !ReadCredentialLine(file, *field);
  std::fclose(file);
  if (tooLong) {
    failure.detail = std::to_string(CredentialLineBytes);
    return FailureAs(FailureWhat::CredentialsLong, failure);
  }
  credentials.given = !credentials.user.empty();
  if (!credentials.given) return FailureAs(FailureWhat::CredentialsNoUser, failure);
  return {};
}

std::string Where(const MqttTarget& target) {
  return target.host + ":" + std::to_string(target.port);
}

Failure BrokerFailure(std::string words) {
  return Failure(FailureWhat::Broker, 0, "", std::move(words));
}

// The library's words for a failed call (the call's errno where the
// library says the reason is one), with its latest log line.
std::string LibraryWords(const MosquittoLibrary& m, int code, int error, const Session& session) {
  std::string why = code == MOSQ_ERR_ERRNO ? std::strerror(error) : m.Strerror(code);
  if (!session.lastLog.empty()) why += " (" + session.lastLog + ")";
  return why;
}

// The same failure, said of what was being done: "WHAT: the reason".
Failure BrokerFailureIn(const std::string& what, const Failure& failure) {
  return BrokerFailure(what + ": " + failure.detail);
}

// Runs the client's network loop until `done` or the deadline: nothing
// failed, or why the connection did not hold.
template <typename Done>
Failure LoopUntil(const MosquittoLibrary& m, mosquitto* client, Session& session,
                  std::chrono::steady_clock::time_point deadline, Done done) {
  while (!done()) {
    if (Interrupted()) return BrokerFailure("ended by a signal");
    if (std::chrono::steady_clock::now() >= deadline)
      return BrokerFailure("no answer in " + std::to_string(PublishSeconds) + " s");
    int code = m.Loop(client, LoopStepMs, 1);
    if (code != MOSQ_ERR_SUCCESS && !done())
      return BrokerFailure(LibraryWords(m, code, errno, session));
  }
  return {};
}

// The library's connect looks the broker's name up first and waits for the
// resolver as long as resolv.conf allows (10 s for one dead server, more
// with search domains), deaf to signals. So it runs in a thread of its own
// while this one waits for it, for the deadline or for an ending signal.
// A connect left behind keeps its thread and client until the process
// ends, which it then does at once: so do the session and client it uses.
struct Connecting {
  const MosquittoLibrary* m;
  mosquitto* client;
  std::string host;
  int port;
  int code = MOSQ_ERR_SUCCESS;
  int error = 0;  // errno of the call
  int done[2] = {-1, -1};
};

void Connect(Connecting* connecting) {
  connecting->code = connecting->m->ConnectAsync(connecting->client, connecting->host.c_str(),
                                                 connecting->port, KeepAliveSeconds);
  connecting->error = errno;
  const char byte = 0;
  (void)!write(connecting->done[1], &byte, 1);
}

// Nothing failed, or why not: the connect failed, the deadline passed or
// an ending signal came first.
Failure ConnectWithin(const MosquittoLibrary& m, mosquitto* client, Session& session,
                      const MqttTarget& target, std::chrono::steady_clock::time_point deadline) {
  auto* connecting = new Connecting{&m, client, target.host, target.port};
  if (pipe2(connecting->done, O_CLOEXEC) != 0) {
    const Failure failure = BrokerFailure(std::strerror(errno));
    delete connecting;
    return failure;
  }
  std::thread(Connect, connecting).detach();
  pollfd watched[2] = {{connecting->done[0], POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}};
  session.connectLeft = true;
  for (;;) {
    if (Interrupted()) return BrokerFailure("ended by a signal");
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return BrokerFailure("no answer in " + std::to_string(PublishSeconds) +
                           " s (the name lookup)");
    if (poll(watched, 2, static_cast<int>(left.count())) > 0 && watched[0].revents != 0) break;
    DrainWakeUps();
  }
  session.connectLeft = false;
  close(connecting->done[0]);
  close(connecting->done[1]);
  const int code = connecting->code, error = connecting->error;
  delete connecting;
  if (code == MOSQ_ERR_SUCCESS) return {};
  return BrokerFailure(LibraryWords(m, code, error, session));
}

Failure Exchange(const MosquittoLibrary& m, mosquitto* client, Session& session,
                 const MqttPlan& plan, const Credentials& credentials,
                 const ReadingRecord& record) {
  if (credentials.given && m.UsernamePwSet(client, credentials.user.c_str(),
                                           credentials.password.c_str()) != MOSQ_ERR_SUCCESS)
    return BrokerFailure("the credentials cannot be used");
  if (plan.target.tls) {
    const char* cafile = plan.cafile.empty() ? nullptr : plan.cafile.c_str();
    int code = m.TlsSet(client, cafile, cafile != nullptr ? nullptr : "/etc/ssl/certs", nullptr,
                        nullptr, nullptr);
    if (code != MOSQ_ERR_SUCCESS)
      return BrokerFailure("TLS cannot be set up: " + LibraryWords(m, code, errno, session));
  }
  const std::string where = Where(plan.target);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(PublishSeconds);
  Failure failure = ConnectWithin(m, client, session, plan.target, deadline);
  if (!Failed(failure))
    failure = LoopUntil(m, client, session, deadline, [&] { return session.connack >= 0; });
  if (Failed(failure)) return BrokerFailureIn("cannot reach the broker " + where, failure);
  if (session.connack != 0)
    return BrokerFailure("the broker " + where + " refused the connection: " +
                         m.ConnackString(session.connack));
  char state[ReadingJsonSize];
  FormatReadingJson(record, state, sizeof state);
  const std::string config = DiscoveryConfig(plan, record.name);
  const std::string topics[MessageCount] = {DiscoveryTopic(plan, record.name),
                                            StateTopic(plan, record.name)};
  const std::string payloads[MessageCount] = {config, state};
  for (int i = 0; i < MessageCount; ++i) {
    int code = m.Publish(client, nullptr, topics[i].c_str(), static_cast<int>(payloads[i].size()),
                     payloads[i].data(), 1, true);
    if (code != MOSQ_ERR_SUCCESS)
      return BrokerFailure("cannot publish to " + where + ": " +
                           LibraryWords(m, code, errno, session));
  }
  failure = LoopUntil(m, client, session, deadline,
                      [&] { return session.acknowledged >= MessageCount; });
  if (Failed(failure))
    return BrokerFailureIn("the broker " + where + " did not take the messages", failure);
  m.Disconnect(client);
  m.Loop(client, LoopStepMs, 1);
  return {};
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

Failure PublishReading(const MqttPlan& plan, const ReadingRecord& record) {
  const char* why = nullptr;
  const MosquittoLibrary* m = OpenMosquittoLibrary(&why);
  if (m == nullptr)
    return BrokerFailure(std::string("--mqtt needs libmosquitto1: ") +
                         (why != nullptr ? why : "not found"));
  // A broker that closes the connection must not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  auto* session = new Session;
  mosquitto* client = m->New(nullptr, true, session);
  if (client == nullptr) {
    const Failure failure = BrokerFailure(std::string("no MQTT client: ") + std::strerror(errno));
    delete session;
    return failure;
  }
  m->ConnectCallbackSet(client, OnConnect);
  m->PublishCallbackSet(client, OnPublish);
  m->LogCallbackSet(client, OnLog);
  Credentials credentials;
  Failure failure = ReadCredentials(plan.credentialsFile, credentials);
  if (!Failed(failure)) failure = Exchange(*m, client, *session, plan, credentials, record);
  if (session->connectLeft) return failure;  // both stay with the connect's thread
  m->Destroy(client);
  delete session;
  return failure;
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
Failure Check(const LoggerOptions& options) {
  const MqttPlan& plan = options.mqttPlan;
  Failure failure;
  failure.what = FailureWhat::Plan;
  if (!options.mqtt && (!plan.cafile.empty() || !plan.credentialsFile.empty())) {
    failure.detail =
        "--mqtt-cafile and --mqtt-credentials (MqttCafile=, MqttCredentials=) need --mqtt or Mqtt=";
    return failure;
  }
  if (!options.mqtt || plan.cafile.empty()) return {};
  // A CA file asks for a checked broker; a plain URL would send the
  // credentials in clear text all the same.
  if (!plan.target.tls) {
    failure.detail = "--mqtt-cafile (MqttCafile=) needs an mqtts:// URL";
    return failure;
  }
  const int fd = open(plan.cafile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FailureAs(FailureWhat::CaFile, FailureOf(NameWithFolder(plan.cafile)));
  close(fd);
  return {};
}

Failure Write(const LoggerOptions& options, const ReadingRecord& record) {
  return PublishReading(options.mqttPlan, record);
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
