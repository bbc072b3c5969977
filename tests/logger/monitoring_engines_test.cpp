// The logger feeding real engines from Debian's packages, each on loopback
// and free ports in the test's folder: node_exporter's textfile collector, a
// Prometheus server scraping it, and a mosquitto broker with a password file
// and a TLS listener.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/logger/engine_processes.h"
#include "tests/support/workdir_run.h"

namespace {

// Runs `script` through `/bin/sh -e` in `dir`, so the first failing command ends the script and
// its status becomes `exitStatus`, with its stderr in `err`. `Broker::SetUp` builds its
// certificates and password file with it.
ProcessRun Shell(const std::string& script, const std::string& dir) {
  ProcessPlan plan;
  plan.program = "/bin/sh";
  plan.args = {"-ec", script};
  plan.workDir = dir;
  return RunProcess(plan);
}

// Each test gets a fresh `WorkdirRun`. Engine processes write their own logs into its folder, so a
// failed start can print them.
class Engines : public ::testing::Test {
 protected:
  WorkdirRun work;
  // Runs the logger in the work folder. The `env` entries are added to its environment, which is
  // how the broker tests pass credentials and the library test passes `LD_DEBUG`.
  ProcessRun log(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return work.run(KALVLOG_PROGRAM, "", env, args);
  }
};

// The same textfile is written twice and the exporter is read after each run. The fault run must
// therefore replace the reading, not sit beside it.
TEST_F(Engines, NodeExporterServesTheReadingAndTheFault) {
  TempDir textfiles;
  int port = FreeLoopbackPort();
  // Default collectors are off and only the textfile collector reads `textfiles`, so `/metrics`
  // carries the logger's file and little else.
  EngineProcess exporter(
      {"prometheus-node-exporter", "--web.listen-address=127.0.0.1:" + std::to_string(port),
       "--collector.disable-defaults", "--collector.textfile",
       "--collector.textfile.directory=" + textfiles.path()},
      work.dir.file("exporter.log"));
  // On a failed start, the exporter's own log goes into the failure message.
  ASSERT_TRUE(PortAnswers(port, 20)) << ReadFileBytes(work.dir.file("exporter.log"));
  const std::string prom = textfiles.file("kalvex.prom");

  ASSERT_EQ(log({"--textfile", prom, "--name", "lab", "-d", "sim:25.5"}).exitStatus, 0);
  std::string metrics = HttpGet(port, "/metrics");
  EXPECT_NE(metrics.find("\nkalvex_temperature_celsius{sensor=\"lab\"} 25.47\n"), std::string::npos)
      << metrics;
  EXPECT_NE(metrics.find("\nkalvex_sensor_up{sensor=\"lab\"} 1\n"), std::string::npos);
  // `node_textfile_scrape_error 0` says the exporter parsed `kalvex.prom` cleanly. A malformed
  // file would fail here even if the samples were found.
  EXPECT_NE(metrics.find("\nnode_textfile_scrape_error 0\n"), std::string::npos);

  // The `sim:none` device gives a sensor fault and exit 3. `sensor_up` drops to 0, and the
  // temperature series vanishes instead of keeping its last value.
  ASSERT_EQ(log({"--textfile", prom, "--name", "lab", "-d", "sim:none"}).exitStatus, 3);
  metrics = HttpGet(port, "/metrics");
  EXPECT_NE(metrics.find("\nkalvex_sensor_up{sensor=\"lab\"} 0\n"), std::string::npos) << metrics;
  EXPECT_EQ(metrics.find("kalvex_temperature_celsius{"), std::string::npos) << metrics;
  EXPECT_NE(metrics.find("\nnode_textfile_scrape_error 0\n"), std::string::npos);
}

// The path by which many machines' sensors end up in one place.
TEST_F(Engines, PrometheusScrapesTheTemperature) {
  TempDir textfiles;
  int exporterPort = FreeLoopbackPort();
  EngineProcess exporter(
      {"prometheus-node-exporter", "--web.listen-address=127.0.0.1:" + std::to_string(exporterPort),
       "--collector.disable-defaults", "--collector.textfile",
       "--collector.textfile.directory=" + textfiles.path()},
      work.dir.file("exporter.log"));
  ASSERT_TRUE(PortAnswers(exporterPort, 20));
  // No `-d`: the logger reads its default device, which the other default runs record as 20.0 in
  // the data file.
  ASSERT_EQ(log({"--textfile", textfiles.file("kalvex.prom"), "--name", "lab"}).exitStatus, 0);

  // One-second scrape and evaluation intervals keep the polling below short. The only target is
  // the exporter's loopback port.
  WriteFileBytes(work.dir.file("prometheus.yml"),
                 "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                 "scrape_configs:\n  - job_name: kalvex\n    static_configs:\n"
                 "      - targets: ['127.0.0.1:" +
                     std::to_string(exporterPort) + "']\n");
  int port = FreeLoopbackPort();
  EngineProcess prometheus({"prometheus", "--config.file=" + work.dir.file("prometheus.yml"),
                            "--storage.tsdb.path=" + work.dir.file("tsdb"),
                            "--web.listen-address=127.0.0.1:" + std::to_string(port)},
                           work.dir.file("prometheus.log"));
  // Prometheus gets 60 to answer, three times the exporter's 20, before the test fails with its
  // log.
  ASSERT_TRUE(PortAnswers(port, 60)) << ReadFileBytes(work.dir.file("prometheus.log"));
  std::smatch value;
  std::string answer;
  // Polls every 250 ms for up to 60 s. The query result stays empty until the first scrape is
  // stored, so only a returned sample ends the loop.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    answer =
        HttpGet(port, "/api/v1/query?query=kalvex_temperature_celsius%7Bsensor%3D%22lab%22%7D");
    // Matches an instant vector's `[timestamp,"value"]` pair. Group 1 takes the sample, which
    // Prometheus sends as a string and may write with a sign or an exponent.
    if (std::regex_search(answer, value, std::regex(R"re("value":\[[0-9.]+,"([-0-9.e+]+)"\])re")))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  // `value` has two entries only after a match. On timeout it is empty, and the last answer and
  // the server log are printed.
  ASSERT_TRUE(value.size() == 2) << answer << ReadFileBytes(work.dir.file("prometheus.log"));
  // The default reading is 19.98 in the journal elsewhere, so a tolerance of 0.05 around 20.0
  // accepts it.
  EXPECT_NEAR(std::stod(value[1]), 20.0, 0.05);
}

// A broker with a password file, a plain and a TLS listener, its certificate
// signed by a CA made here; the logger and mosquitto_sub as its clients.
class Broker : public Engines {
 protected:
  // Both stay -1 until `SetUp` finds ports on which the broker answers.
  int plainPort = -1, tlsPort = -1;
  // Held by pointer so a failed attempt can be dropped with `reset` and a new broker made on fresh
  // ports.
  std::unique_ptr<EngineProcess> broker;

  void SetUp() override {
    const std::string& dir = work.dir.path();
    ProcessRun made = Shell(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj '/CN=Kalvex test CA' -keyout ca.key -out ca.pem 2>/dev/null\n"
        "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
        " -subj /CN=127.0.0.1 -keyout server.key -out server.csr 2>/dev/null\n"
        "printf 'subjectAltName=IP:127.0.0.1\\n' > server.ext\n"
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
        " -extfile server.ext -out server.pem 2>/dev/null\n"
        "mosquitto_passwd -c -b passwords alice 'open sesame'\n",
        dir);
    // A fatal failure in `SetUp` ends it here, and gtest then skips the test body.
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    // A port found free may be taken before mosquitto binds it (another
    // test's connection gets it as its own end): then new ports.
    for (int attempt = 0; attempt < 3; ++attempt) {
      plainPort = FreeLoopbackPort();
      tlsPort = FreeLoopbackPort();
      // `allow_anonymous false` with the password file makes every client log in. `persistence
      // false` keeps retained messages from outliving the broker. The cafile, certfile and keyfile
      // lines follow the second listener, which makes that one the TLS port.
      WriteFileBytes(work.dir.file("mosquitto.conf"),
                     // As root mosquitto would become user mosquitto, who cannot read this folder.
                     "user root\nallow_anonymous false\npassword_file " + dir +
                         "/passwords\npersistence false\nlistener " + std::to_string(plainPort) +
                         " 127.0.0.1\nlistener " + std::to_string(tlsPort) +
                         " 127.0.0.1\ncafile " + dir + "/ca.pem\ncertfile " + dir +
                         "/server.pem\nkeyfile " + dir + "/server.key\n");
      broker = std::make_unique<EngineProcess>(
          std::vector<std::string>{"mosquitto", "-c", work.dir.file("mosquitto.conf")},
          work.dir.file("broker.log"));
      // Returns once both listeners answer; otherwise the broker is dropped and the loop picks two
      // new ports.
      if (broker->answers(plainPort, 20) && broker->answers(tlsPort, 20)) return;
      broker.reset();
    }
    // Reached only after three attempts have all failed.
    FAIL() << ReadFileBytes(work.dir.file("broker.log"));
  }
  // The retained messages of sensor `name`, "TOPIC PAYLOAD" lines, waiting
  // at most `seconds` for the two.
  std::string retained(const std::string& name, int seconds = 5,
                       const std::string& prefix = "homeassistant",
                       const std::string& base = "kalvex") {
    // Subscribes to the state and discovery topics. `-v` prints each topic before its payload, `-C
    // 2` exits after two messages, and `-W` gives up after `seconds`. With nothing retained the
    // output is empty, which the failure tests check with 1 s.
    ProcessPlan plan;
    plan.program = "/usr/bin/mosquitto_sub";
    plan.args = {"-h",
                 "127.0.0.1",
                 "-p",
                 std::to_string(plainPort),
                 "-u",
                 "alice",
                 "-P",
                 "open sesame",
                 "-t",
                 base + "/" + name + "/state",
                 "-t",
                 prefix + "/sensor/kalvex_" + name + "/temperature/config",
                 "-v",
                 "-C",
                 "2",
                 "-W",
                 std::to_string(seconds)};
    // Caps the subscriber's whole run above its own `-W` wait.
    plan.timeoutSeconds = 20;
    return RunProcess(plan).out;
  }
  // The mode is set by `chmod` after writing, so it does not depend on the umask. 0600 is accepted
  // and 0644 is refused as readable by others.
  void writeCredentials(const std::string& text, mode_t mode) {
    WriteFileBytes(work.dir.file("credentials"), text);
    chmod(work.dir.file("credentials").c_str(), mode);
  }
};

// The user and password that `SetUp` put into the password file.
const std::vector<std::string> GoodEnv = {"KALVEX_MQTT_USERNAME=alice",
                                          "KALVEX_MQTT_PASSWORD=open sesame"};

TEST_F(Broker, RetainsTheStateAndHomeAssistantsDiscovery) {
  // With `sim:25` the logger publishes 24.99 °C. Kelvin is 24.99 + 273.15 = 298.14, and Fahrenheit
  // is 24.99 × 9/5 + 32 = 76.982, given as 76.98.
  ProcessRun r = log(
      {"--mqtt", "mqtt://127.0.0.1:" + std::to_string(plainPort), "--name", "lab", "-d", "sim:25"},
      GoodEnv);
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string messages = retained("lab");
  // The time must be a UTC stamp of the form `YYYY-MM-DDTHH:MM:SSZ`, and the whole state payload
  // must end the line.
  EXPECT_TRUE(std::regex_search(
      messages,
      std::regex(
          R"(kalvex/lab/state \{"time":"[0-9-]{10}T[0-9:]{8}Z","name":"lab","celsius":24\.99,)"
          R"("kelvin":298\.14,"fahrenheit":76\.98,"status":"ok"\}\n)")))
      << messages;
  // The string breaks after the `\xB0` escape because a following "C" would be read as another hex
  // digit of it. `expire_after` is 1800 when nothing sets it.
  EXPECT_NE(messages.find(
                "homeassistant/sensor/kalvex_lab/temperature/config {\"name\":\"Temperature\","
                "\"unique_id\":\"kalvex_lab_temperature\",\"state_topic\":\"kalvex/lab/state\","
                "\"device_class\":\"temperature\",\"unit_of_measurement\":\"\xC2\xB0"
                "C\","
                "\"value_template\":\"{{ value_json.celsius }}\",\"state_class\":\"measurement\","
                "\"expire_after\":1800,"
                "\"device\":{\"identifiers\":[\"kalvex_lab\"],\"name\":\"Kalvex lab\","
                "\"manufacturer\":\"Kalvex\",\"model\":\"kalvlog\"},"
                "\"origin\":{\"name\":\"kalvlog\",\"sw_version\":\"" KALVEX_VERSION "\"}}\n"),
            std::string::npos)
      << messages;
  // Publishing to the broker still writes the data file, rounded to one decimal.
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "25.0 \r\n");
}

TEST_F(Broker, PublishesAFaultAsSuch) {
  // The fault device comes from `PAL_COM1` here instead of `-d`. It still exits 3 and publishes
  // nulls with status `fault`.
  ProcessRun r = log({"--mqtt", "mqtt://127.0.0.1:" + std::to_string(plainPort), "--name", "lab"},
                     {GoodEnv[0], GoodEnv[1], "PAL_COM1=sim:none"});
  EXPECT_EQ(r.exitStatus, 3);
  EXPECT_NE(retained("lab").find(
                "\"celsius\":null,\"kelvin\":null,\"fahrenheit\":null,\"status\":\"fault\"}"),
            std::string::npos);
}

TEST_F(Broker, TlsWithTheTestCaAndACredentialsFile) {
  writeCredentials("alice\nopen sesame\n", 0600);
  // The CA and credentials file are named relative to the work folder, where `SetUp` made
  // `ca.pem`.
  ProcessRun r = log({"--mqtt", "mqtts://127.0.0.1:" + std::to_string(tlsPort), "--mqtt-cafile",
                      "ca.pem", "--mqtt-credentials", "credentials", "--name", "secure"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(retained("secure").find("kalvex/secure/state {"), std::string::npos);
}

// Each broker failure: exit 5, a message that says what went wrong, and the
// data file and journal written all the same.
struct BrokerFailure {
  // Used as the test's parameter name by the lambda at the end of the instantiation.
  const char* name;
  // Selects the TLS port and the `mqtts` scheme.
  bool tls;
  // Passes `--mqtt-cafile ca.pem`. Without it, a TLS case has no way to trust the test CA.
  bool cafile;
  // Extra environment entries for the logger, such as credentials.
  std::vector<std::string> env;
  std::string credentials;  // written with mode `mode` and named when not empty
  // Only used when `credentials` is not empty.
  mode_t mode;
  std::string message;  // a part of the message on stderr
};

// Every case runs with a live broker from `Broker::SetUp`.
class BrokerRefuses : public Broker, public ::testing::WithParamInterface<BrokerFailure> {};

TEST_P(BrokerRefuses, EndsWithFiveAfterTheOtherOutputs) {
  const BrokerFailure& c = GetParam();
  std::vector<std::string> args = {"--mqtt",
                                   (c.tls ? "mqtts://127.0.0.1:" : "mqtt://127.0.0.1:") +
                                       std::to_string(c.tls ? tlsPort : plainPort),
                                   "--name",
                                   "lab",
                                   "--journal",
                                   "j.csv"};
  if (c.cafile) args.insert(args.end(), {"--mqtt-cafile", "ca.pem"});
  if (!c.credentials.empty()) {
    writeCredentials(c.credentials, c.mode);
    args.insert(args.end(), {"--mqtt-credentials", "credentials"});
  }
  ProcessRun r = log(args, c.env);
  EXPECT_EQ(r.exitStatus, 5);
  // Exactly one line on stderr, starting with the 15-byte prefix `kalvlog: MQTT: `.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.compare(0, 15, "kalvlog: MQTT: "), 0) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  // The data file and journal get the default reading (20.0, and 19.98 in the journal) before the
  // broker error ends the run with 5.
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "20.0 \r\n");
  EXPECT_NE(ReadFileBytes(work.dir.file("j.csv")).find(",lab,19.98,"), std::string::npos);
  // A one-second wait with no retained message proves nothing reached the broker.
  EXPECT_EQ(retained("lab", 1), "");
}

// UntrustedCertificate connects to the TLS port without `--mqtt-cafile`. The too-long case writes
// 1024 bytes of `p`, one more than the limit the message names.
INSTANTIATE_TEST_SUITE_P(
    Failures, BrokerRefuses,
    ::testing::Values(BrokerFailure{"WrongPassword",
                                    false,
                                    false,
                                    {"KALVEX_MQTT_USERNAME=alice", "KALVEX_MQTT_PASSWORD=guess"},
                                    "",
                                    0,
                                    "refused the connection: Connection Refused: not authorised"},
                      BrokerFailure{
                          "NoCredentials", false, false, {}, "", 0, "refused the connection"},
                      BrokerFailure{"UntrustedCertificate", true, false, GoodEnv, "", 0,
                                    "certificate verify failed"},
                      BrokerFailure{"CredentialsOthersMayRead",
                                    false,
                                    false,
                                    {},
                                    "alice\nopen sesame\n",
                                    0644,
                                    "may be read by others; refused"},
                      BrokerFailure{"CredentialsWithoutUser",
                                    false,
                                    false,
                                    {},
                                    "\n",
                                    0600,
                                    "no user in the credentials file credentials in /"},
                      // Cut, it would be sent in two pieces without a word.
                      BrokerFailure{"CredentialsLineTooLong",
                                    false,
                                    false,
                                    {},
                                    "alice\n" + std::string(1024, 'p') + "\n",
                                    0600,
                                    "is longer than 1023 bytes; refused"}),
    [](const auto& param) { return std::string(param.param.name); });

// Set up once: kalvex.cfg names the device, the name, a journal, a metrics
// file and a broker with its topics, and `kalvlog -C DIR` alone, started
// elsewhere with no PAL_COM1, gives all of them, the relative names taken in
// DIR.
TEST_F(Broker, AFolderSetUpInKalvexCfgGivesEveryOutput) {
  writeCredentials("alice\nopen sesame\n", 0600);
  // Appends `[Logger]` and `[Journal]` sections, with CRLF line ends, to the `kalvex.cfg` already
  // in the work folder.
  WriteFileBytes(work.dir.file("kalvex.cfg"),
                 ReadFileBytes(work.dir.file("kalvex.cfg")) +
                     "\r\n[Logger]\r\nDevice=sim:23\r\nName=cellar\r\nTextfile=m.prom\r\n"
                     "Mqtt=mqtt://127.0.0.1:" +
                     std::to_string(plainPort) +
                     "\r\nMqttCredentials=credentials\r\nDiscoveryPrefix=ha\r\n"
                     "TopicBase=house/kalvex\r\nExpireAfter=600\r\n"
                     "\r\n[Journal]\r\nFile=j.csv\r\n");
  // The logger starts in another folder, so relative names must resolve inside the `-C` folder and
  // not here.
  TempDir elsewhere;
  ProcessPlan plan;
  plan.program = KALVLOG_PROGRAM;
  plan.args = {"-C", work.dir.path()};
  // Clears the device and credential variables so only `kalvex.cfg` and the credentials file can
  // supply them.
  plan.unsetEnv = {"PAL_COM1", "CGAGRAPH", "DISPLAY", "WAYLAND_DISPLAY", "PAL_SNAPSHOT",
                   "KALVEX_MQTT_USERNAME", "KALVEX_MQTT_PASSWORD"};
  plan.workDir = elsewhere.path();
  ProcessRun r = RunProcess(plan);
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "23.0 \r\n");
  EXPECT_NE(ReadFileBytes(work.dir.file("j.csv")).find(",cellar,22.99,"), std::string::npos);
  EXPECT_NE(ReadFileBytes(work.dir.file("m.prom")).find("{sensor=\"cellar\"} 22.99\n"),
            std::string::npos);
  // The `DiscoveryPrefix` and `TopicBase` values from the cfg replace the defaults in both topics.
  const std::string messages = retained("cellar", 5, "ha", "house/kalvex");
  EXPECT_NE(messages.find("house/kalvex/cellar/state {\""), std::string::npos) << messages;
  EXPECT_NE(messages.find("ha/sensor/kalvex_cellar/temperature/config {\""), std::string::npos)
      << messages;
  EXPECT_NE(messages.find("\"state_topic\":\"house/kalvex/cellar/state\""), std::string::npos);
  // `ExpireAfter=600` replaces the default 1800.
  EXPECT_NE(messages.find("\"expire_after\":600,"), std::string::npos) << messages;
  // The journal went into the `-C` folder, not the starting one.
  EXPECT_FALSE(FileExists(elsewhere.file("j.csv")));
}

// A folder that cannot make a temperature is a setup error: nothing goes
// out as a sensor fault, to the broker or anywhere else.
TEST_F(Broker, ASetupErrorPublishesNothing) {
  // Without `kalvex.cfg` the folder has no usable setup, which the logger reports with exit 6
  // before reading anything.
  std::remove(work.dir.file("kalvex.cfg").c_str());
  ProcessRun r = log({"--mqtt", "mqtt://127.0.0.1:" + std::to_string(plainPort), "--name", "lab",
                      "--textfile", "m.prom", "--journal", "j.csv", "--print"},
                     GoodEnv);
  EXPECT_EQ(r.exitStatus, 6);
  // `rfind` from position 0 returning 0 means `err` starts with this text.
  EXPECT_EQ(r.err.rfind("kalvlog: no kalvex.cfg in " + work.dir.path() + ": ", 0), 0u) << r.err;
  // `--print` produced nothing, and no textfile or journal was created.
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(FileExists(work.dir.file("m.prom")));
  EXPECT_FALSE(FileExists(work.dir.file("j.csv")));
  EXPECT_EQ(retained("lab", 1), "");
}

TEST_F(Engines, NoBrokerListening) {
  int port = FreeLoopbackPort();
  // Nothing listens on a port just found free, so the connection is refused at once. The reading
  // is still printed before the exit with 5.
  ProcessRun r = log({"--mqtt", "mqtt://127.0.0.1:" + std::to_string(port), "--print"});
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err, "kalvlog: MQTT: cannot reach the broker 127.0.0.1:" + std::to_string(port) +
                       ": Connection refused\n");
  EXPECT_NE(r.out.find(" 20.0 "), std::string::npos);
}

// A port that takes the connection but never answers, as a hung broker
// does: kalvlog gives up within its time and says so.
TEST_F(Engines, SilentBrokerIsGivenUp) {
  int portNumber = -1;
  // Nothing reads from this listener, so the logger's connection gets no MQTT answer.
  int listener = LoopbackListener(&portNumber);
  ASSERT_GE(listener, 0);
  const std::string port = std::to_string(portNumber);
  auto start = std::chrono::steady_clock::now();
  ProcessRun r = log({"--mqtt", "mqtt://127.0.0.1:" + port, "--journal", "j.csv"});
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The listener stays open through the whole run and is closed only afterwards.
  close(listener);
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err,
            "kalvlog: MQTT: cannot reach the broker 127.0.0.1:" + port + ": no answer in 10 s\n");
  // The message reports a 10 s limit; 30 s leaves room for the rest of the run.
  EXPECT_LT(seconds, 30);
  // The journal line carries the status `ok`: the reading succeeded even though the broker hung.
  EXPECT_NE(ReadFileBytes(work.dir.file("j.csv")).find(",ok\n"), std::string::npos);
}

// The broker library is loaded only for --mqtt, as the loader reports.
TEST_F(Engines, LoadsTheBrokerLibraryOnlyForMqtt) {
  // `LD_DEBUG=libs` makes the glibc loader report the libraries it loads on stderr.
  ProcessRun plain = log({"--print"}, {"LD_DEBUG=libs"});
  ASSERT_EQ(plain.exitStatus, 0);
  EXPECT_EQ(plain.err.find("libmosquitto"), std::string::npos);
  ProcessRun mqtt =
      log({"--mqtt", "mqtt://127.0.0.1:" + std::to_string(FreeLoopbackPort())}, {"LD_DEBUG=libs"});
  EXPECT_NE(mqtt.err.find("libmosquitto.so.1"), std::string::npos);
}

}  // namespace
