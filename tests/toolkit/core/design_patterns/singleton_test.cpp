// Singleton<T>: registration by the creation step, lookup, creation on access, Replace and Ignore,
// what a destroyed instance takes with it, surviving scene loads and the quit step. Stand-in
// classes carry the settings of the toolkit's own managers.
#include "toolkit/core/design_patterns/singleton.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/internal/behaviour_registry.h"
#include "toolkit/core/design_patterns/scratch_engine.h"

namespace stand_ins {

using namespace VantoraTools::Core::DesignPatterns;

// As the level manager: not kept across scenes, newcomers ignored, never auto-created, destroyed
// with its object.
class LevelManager : public Singleton<LevelManager> {};
// As the menu manager: kept, newcomers replace, never auto-created, destroyed with its object.
class MenuManager : public Singleton<MenuManager> {};
// As the scene levels' routine host (a nested class): not kept, replace, auto-created.
struct SceneLevelData {
  class RoutineHost : public Singleton<RoutineHost> {};
};
// No annotation: the defaults.
class Plain : public Singleton<Plain> {
 public:
  static inline std::vector<std::string>* calls = nullptr;

 protected:
  void OnInstantiate() override {
    if (calls) calls->push_back("OnInstantiate " + gameObject().name());
  }
  void OnUninstantiate() override {
    if (calls) calls->push_back("OnUninstantiate " + gameObject().name());
  }
};
// Inherits its annotation from an annotated (abstract) base.
class AnnotatedBase : public Singleton<AnnotatedBase> {
 protected:
  AnnotatedBase() = default;
};

}  // namespace stand_ins

using stand_ins::AnnotatedBase;
using stand_ins::LevelManager;
using stand_ins::MenuManager;
using stand_ins::Plain;
using stand_ins::SceneLevelData;
using VantoraTools::Core::DesignPatterns::AutoCreateMode;
using VantoraTools::Core::DesignPatterns::DestroyMode;
using VantoraTools::Core::DesignPatterns::KeepAcrossScenesMode;
using VantoraTools::Core::DesignPatterns::MultipleInstanceMode;
using VantoraTools::Core::DesignPatterns::SingletonAttribute;

THRONG_REFLECT(stand_ins::LevelManager, "StandIns.LevelManager", platform::Behaviour) {
  SingletonAttribute(KeepAcrossScenesMode::Disable, MultipleInstanceMode::Ignore,
                     AutoCreateMode::Disable, DestroyMode::SceneObject)
      .AnnotateType(type);
}
THRONG_REFLECT(stand_ins::MenuManager, "StandIns.MenuManager", platform::Behaviour) {
  SingletonAttribute(KeepAcrossScenesMode::Enable, MultipleInstanceMode::Replace,
                     AutoCreateMode::Disable, DestroyMode::SceneObject)
      .AnnotateType(type);
}
THRONG_REFLECT(stand_ins::SceneLevelData::RoutineHost, "StandIns.SceneLevelData+RoutineHost",
               platform::Behaviour) {
  SingletonAttribute(KeepAcrossScenesMode::Disable, MultipleInstanceMode::Replace,
                     AutoCreateMode::Enable, DestroyMode::SceneObject)
      .AnnotateType(type);
}
THRONG_REFLECT(stand_ins::Plain, "StandIns.Plain", platform::Behaviour) {}
THRONG_REFLECT(stand_ins::AnnotatedBase, "StandIns.AnnotatedBase", platform::Behaviour) {
  SingletonAttribute(KeepAcrossScenesMode::Disable, MultipleInstanceMode::Replace,
                     AutoCreateMode::Disable, DestroyMode::Component)
      .AnnotateType(type);
}
namespace stand_ins {
class AnnotatedChild : public AnnotatedBase {};
}  // namespace stand_ins
THRONG_REFLECT(stand_ins::AnnotatedChild, "StandIns.AnnotatedChild", stand_ins::AnnotatedBase) {}

namespace {

using platform::SceneObject;

class SingletonTest : public patterns_test::ScratchEngineTest {
 protected:
  platform::Scene& persistent() { return e().scenes().persistentScene(); }
  int CountObjects() {
    int n = 0;
    e().ForEachObject(true, [&](SceneObject&) { ++n; });
    return n;
  }
  platform::LogCapture log;
};

TEST_F(SingletonTest, AttributeIsReadThroughBasesAndDefaultsWithoutOne) {
  EXPECT_EQ(SingletonAttribute::Of(typeid(Plain)), SingletonAttribute());
  EXPECT_EQ(SingletonAttribute::Of(typeid(stand_ins::AnnotatedChild)),
            SingletonAttribute(KeepAcrossScenesMode::Disable, MultipleInstanceMode::Replace,
                               AutoCreateMode::Disable, DestroyMode::Component));
  const SingletonAttribute defaults;
  EXPECT_EQ(defaults.KeepAcrossScenes(), KeepAcrossScenesMode::Enable);
  EXPECT_EQ(defaults.MultipleInstance(), MultipleInstanceMode::Ignore);
  EXPECT_EQ(defaults.AutoCreate(), AutoCreateMode::Enable);
  EXPECT_EQ(defaults.Destroy(), DestroyMode::Component);
}

// Both level managers exist before either runs its creation step (as when a scene is built); the
// one the lookup finds first is registered whichever wakes first.
TEST_F(SingletonTest, TwoLevelManagersInOneScene) {
  struct Case {
    const char* name;
    bool firstWakesFirst;
    bool secondSurvives;
  };
  for (const Case& c :
       {Case{"first wakes first: the second is refused", true, false},
        Case{"second wakes first: it registers the first and stays", false, true}}) {
    SCOPED_TRACE(c.name);
    Restart();
    e().behaviours().SuspendCallbacks();
    SceneObject* first = e().CreateObject("first");
    SceneObject* second = e().CreateObject("second");
    LevelManager* a = first->AddComponent<LevelManager>();
    LevelManager* b = second->AddComponent<LevelManager>();
    e().behaviours().ResumeCallbacks();
    e().behaviours().Activate(c.firstWakesFirst ? *first : *second);
    e().behaviours().Activate(c.firstWakesFirst ? *second : *first);
    EXPECT_EQ(LevelManager::Instance(), a);
    platform::Handle<SceneObject> secondObject(second);
    e().Step(0.02f);
    EXPECT_EQ(static_cast<bool>(secondObject), c.secondSurvives);
    if (c.secondSurvives) {
      EXPECT_NE(LevelManager::Instance(), b);
    }
    EXPECT_EQ(LevelManager::Instance(), a);
    EXPECT_NE(first->scene(), &persistent()) << "a level manager stays in its scene";
  }
}

// A newcomer on the registered instance's own object takes only itself (Ignore) or only the old
// component (Replace), never the object both live on.
TEST_F(SingletonTest, TwoInstancesOnOneObjectKeepTheObject) {
  SceneObject* shared = e().CreateObject("shared");
  LevelManager* kept = shared->AddComponent<LevelManager>();
  LevelManager* refused = shared->AddComponent<LevelManager>();
  MenuManager* replaced = shared->AddComponent<MenuManager>();
  MenuManager* newcomer = shared->AddComponent<MenuManager>();
  EXPECT_FALSE(shared->destroyRequested());
  EXPECT_TRUE(refused->destroyRequested());
  EXPECT_TRUE(replaced->destroyRequested());
  e().Step(0.02f);
  EXPECT_EQ(LevelManager::Instance(), kept);
  EXPECT_EQ(MenuManager::Instance(), newcomer);
  EXPECT_EQ(shared->components().size(), 2u);
}

TEST_F(SingletonTest, LevelManagerIsNeverCreatedOnAccess) {
  const int before = CountObjects();
  EXPECT_EQ(LevelManager::Instance(), nullptr);
  EXPECT_EQ(CountObjects(), before);
  // Instantiate creates it even so, on the object given.
  SceneObject* host = e().CreateObject("host");
  LevelManager::Instantiate(nullptr, host);
  ASSERT_NE(LevelManager::Instance(), nullptr);
  EXPECT_EQ(&LevelManager::Instance()->gameObject(), host);
  EXPECT_EQ(host->components().size(), 1u);
}

// A second menu manager replaces the first: the first's object is destroyed at the end of the
// frame. Until then the lookup may still find the first (when it comes first in the walk over the
// scenes), and the first access after the frame registers the newcomer.
TEST_F(SingletonTest, LateMenuManagerReplacesTheFirst) {
  struct Case {
    const char* name;
    bool newcomerInPersistentScene;
  };
  for (const Case& c : {Case{"newcomer in the active scene", false},
                        Case{"newcomer behind the first in the persistent scene", true}}) {
    SCOPED_TRACE(c.name);
    Restart();
    MenuManager* oldOne = e().CreateObject("old")->AddComponent<MenuManager>();
    EXPECT_EQ(MenuManager::Instance(), oldOne);
    EXPECT_EQ(oldOne->gameObject().scene(), &persistent());
    e().Step(0.02f);

    platform::Scene* where = c.newcomerInPersistentScene ? &persistent() : nullptr;
    MenuManager* newcomer = e().CreateObject("new", where)->AddComponent<MenuManager>();
    platform::Handle<MenuManager> oldHandle(oldOne);
    EXPECT_TRUE(oldOne->gameObject().destroyRequested());
    // The lookup still sees the doomed first one; whichever it finds first is registered.
    MenuManager* firstInWalk = e().FindObjectOfType<MenuManager>();
    if (c.newcomerInPersistentScene) {
      EXPECT_EQ(firstInWalk, oldOne);
    }
    EXPECT_EQ(MenuManager::Instance(), firstInWalk);
    e().Step(0.02f);
    EXPECT_FALSE(oldHandle);
    EXPECT_EQ(MenuManager::Instance(), newcomer);
    EXPECT_EQ(newcomer->gameObject().scene(), &persistent());
  }
}

TEST_F(SingletonTest, RoutineHostIsCreatedOnFirstAccessAndStaysInItsScene) {
  SceneLevelData::RoutineHost* host = SceneLevelData::RoutineHost::Instance();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->gameObject().name(), "StandIns.SceneLevelData+RoutineHost");
  EXPECT_NE(host->gameObject().scene(), &persistent());
  EXPECT_EQ(SceneLevelData::RoutineHost::Instance(), host);
}

TEST_F(SingletonTest, DefaultSingletonIsCreatedOnAccessAndSurvivesSceneLoads) {
  std::vector<std::string> calls;
  Plain::calls = &calls;
  Plain* made = Plain::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "StandIns.Plain");
  EXPECT_EQ(made->gameObject().scene(), &persistent());
  EXPECT_EQ(Plain::Instance(), made);
  EXPECT_EQ(calls, (std::vector<std::string>{"OnInstantiate StandIns.Plain"}))
      << "the nested registration and the outer one are one registration";

  // A scene load keeps it.
  e().scenes().AddScene("Next", [](platform::Scene&, std::string&) { return true; });
  ASSERT_NE(e().scenes().LoadScene("Next"), nullptr);
  e().Step(0.02f);
  EXPECT_EQ(Plain::Instance(), made);
  Plain::calls = nullptr;
}

TEST_F(SingletonTest, IgnoredNewcomerLosesOnlyItsComponentByDefault) {
  Plain* first = Plain::Instance();
  SceneObject* other = e().CreateObject("other");
  Plain* second = other->AddComponent<Plain>();
  EXPECT_TRUE(second->destroyRequested());
  EXPECT_FALSE(other->destroyRequested());
  e().Step(0.02f);
  EXPECT_TRUE(other->components().empty());
  EXPECT_EQ(Plain::Instance(), first);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0) << "refusing a newcomer is silent";
}

TEST_F(SingletonTest, UninstantiateClearsTheRegistrationWhenTheInstanceGoes) {
  struct Case {
    bool destroySceneObject;
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.destroySceneObject ? "with its object" : "component only");
    Restart();
    std::vector<std::string> calls;
    Plain::calls = &calls;
    Plain* made = Plain::Instance();
    platform::Handle<SceneObject> object(&made->gameObject());
    Plain::Uninstantiate(c.destroySceneObject);
    EXPECT_EQ(Plain::Instance(), made) << "still registered until the end of the frame";
    e().Step(0.02f);
    EXPECT_EQ(static_cast<bool>(object), !c.destroySceneObject);
    EXPECT_EQ(calls, (std::vector<std::string>{"OnInstantiate StandIns.Plain",
                                               "OnUninstantiate StandIns.Plain"}));
    Plain::calls = nullptr;
  }
  Restart();
  log.Clear();
  LevelManager::Uninstantiate();
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "Uninstantiate of StandIns.LevelManager"));
}

// The quit step stops all lookups and creation for the rest of the run; the next engine run
// starts without it.
TEST_F(SingletonTest, AfterTheQuitStepNothingIsLookedUpOrCreated) {
  Plain* made = Plain::Instance();
  e().Shutdown();
  EXPECT_EQ(Plain::Instance(), made) << "what is registered is still returned";
  e().Destroy(&made->gameObject());
  e().Step(0.02f);
  const int before = CountObjects();
  EXPECT_EQ(Plain::Instance(), nullptr);
  EXPECT_EQ(CountObjects(), before);
  Plain* late = e().CreateObject("late")->AddComponent<Plain>();
  EXPECT_EQ(Plain::Instance(), nullptr) << "a late instance does not register either";
  EXPECT_FALSE(late->destroyRequested());

  Restart();
  EXPECT_NE(Plain::Instance(), nullptr) << "a new engine run starts before its quit step";
}

TEST_F(SingletonTest, InstantiateRegistersACandidateTheLookupCannotSee) {
  SceneObject* hidden = e().CreateObject("hidden");
  hidden->SetActive(false);
  LevelManager* candidate = hidden->AddComponent<LevelManager>();
  const int before = CountObjects();
  LevelManager::Instantiate(candidate);
  EXPECT_EQ(LevelManager::Instance(), candidate);
  EXPECT_EQ(CountObjects(), before) << "no second instance is made";
}

}  // namespace
