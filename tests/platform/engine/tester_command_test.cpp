// Tester commands: a method marked for testers runs on every live behaviour of the type named,
// with the arguments given; everything else is refused with the reason and runs nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/tester_command.h"
#include "platform/reflection/type_registry.h"
#include "support/scratch_folder.h"

namespace platform {
namespace {

// Keeps a running total, so a test can tell from one number whether a command ran and with which
// arguments.
class Counter : public Behaviour {
 public:
  int total = 0;
  // Add(3, false) adds 3 and Add(1, true) adds 2, so a lost or wrong second argument shows in the
  // total.
  void Add(int pBy, bool pTwice) { total += pTwice ? 2 * pBy : pBy; }
  void Clear() { total = 0; }
};

}  // namespace
}  // namespace platform

THRONG_REFLECT(platform::Counter, "TesterCommandTest.Counter", platform::Behaviour) {
  // The last list holds defaults for the trailing parameters: "args": [3] runs with pTwice false.
  // pBy has none, so a command without it is refused with an error naming pBy.
  type.Method("Add", &platform::Counter::Add, {"pBy", "pTwice"}, {platform::Json(false)})
      .Annotate("Command");
  type.Method("Clear", &platform::Counter::Clear);  // not offered to testers
}

namespace platform {
namespace {

class TesterCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The echo setting is static and outlives the fixture, so TearDown has to switch it back on
    // for the tests that follow.
    Log::SetEcho(false);
    folder_ = test_support::ScratchFolder("tester_command");
  }
  void TearDown() override {
    Log::SetEcho(true);
    // Each engine is local to a test body and is already destroyed here, before its data folder
    // goes.
    std::filesystem::remove_all(folder_);
  }
  EngineConfig Config(bool pTester) {
    EngineConfig config;
    config.dataDir = folder_;
    config.tester = pTester;
    return config;
  }
  std::filesystem::path folder_;
};

TEST_F(TesterCommandTest, RunsOnEveryActiveBehaviourOfTheType) {
  Engine engine(Config(true));
  auto* a = engine.CreateObject("a")->AddComponent<Counter>();
  auto* b = engine.CreateObject("b")->AddComponent<Counter>();
  auto* off = engine.CreateObject("off")->AddComponent<Counter>();
  // The component still exists, but its object is inactive: the command must skip it, giving
  // called == 2 with three Counters present.
  off->gameObject().SetActive(false);
  const TesterCommandResult r = RunTesterCommand(
      engine,
      Json::parse(R"({"type": "TesterCommandTest.Counter", "method": "Add", "args": [3]})"));
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.called, 2);
  EXPECT_EQ(a->total, 3);
  EXPECT_EQ(b->total, 3);
  EXPECT_EQ(off->total, 0);
  EXPECT_EQ(RunTesterCommand(engine, Json::parse(R"({"type": "TesterCommandTest.Counter",
                                                     "method": "Add", "args": [1, true]})"))
                .called,
            2);
  // 3 from the first command plus 2 * 1 from the second.
  EXPECT_EQ(a->total, 5);
}

TEST_F(TesterCommandTest, RefusalsNameTheReasonAndRunNothing) {
  struct Case {
    bool tester;
    const char* command;
    const char* reason;  // a part of the error
  };
  const Case cases[] = {
      {false, R"({"type": "TesterCommandTest.Counter", "method": "Add", "args": [1]})",
       "only in a tester build"},
      {true, R"([1, 2])", "expected {\"type\""},
      {true, R"({"type": "TesterCommandTest.Counter"})", "expected {\"type\""},
      {true, R"({"type": "TesterCommandTest.Counter", "method": "Add", "args": 1})",
       "\"args\" must be an array"},
      {true, R"({"type": "Nothing.Such", "method": "Add"})",
       "no registered type named 'Nothing.Such'"},
      {true, R"({"type": "TesterCommandTest.Counter", "method": "Clear"})",
       "has no tester command 'Clear'"},
      {true, R"({"type": "TesterCommandTest.Counter", "method": "Add", "args": ["many"]})", "pBy"},
      {true, R"({"type": "TesterCommandTest.Counter", "method": "Add"})", "pBy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The tester flag goes in through the config at construction, so each case builds its own
    // engine.
    Engine engine(Config(c.tester));
    auto* counter = engine.CreateObject("a")->AddComponent<Counter>();
    // Neither 0 nor a sum the commands could leave: a wrongly run Clear would give 0, and Add with
    // 1 would give 8.
    counter->total = 7;
    const TesterCommandResult r = RunTesterCommand(engine, Json::parse(c.command));
    EXPECT_EQ(r.called, 0);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    EXPECT_EQ(counter->total, 7);
  }
  // The command itself is valid and the build is a tester one; only a Counter to run it on is
  // lacking, which must be an error and not a silent zero calls.
  Engine empty(Config(true));
  EXPECT_NE(RunTesterCommand(empty, Json::parse(R"({"type": "TesterCommandTest.Counter",
                                                    "method": "Add", "args": [1]})"))
                .error.find("no active TesterCommandTest.Counter"),
            std::string::npos);
}

}  // namespace
}  // namespace platform
