// Component lookups by type: each answer is the one a dynamic cast of every component gives, for
// concrete classes, their bases and interfaces reached through a second base class (whose pointer
// differs from the component's), asked again and again and across objects that hold the same
// classes in other orders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"

namespace platform {
namespace {

struct Greeter {
  virtual ~Greeter() = default;
  virtual std::string Greet() const = 0;
};

// The interface sits after the component in memory: its pointer is not the component's.
class Speaker : public Behaviour, public Greeter {
 public:
  std::string words = "speaker";
  std::string Greet() const override { return words; }
};
class LoudSpeaker : public Speaker {};
class Plain : public Behaviour {};
struct NeverAdded : Behaviour {};

template <class T>
T* Reference(const SceneObject& o) {
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}
template <class T>
std::vector<T*> ReferenceAll(const SceneObject& o) {
  std::vector<T*> out;
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void ExpectSameAnswers(const SceneObject& o, const char* type, const std::string& layout) {
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(o.GetComponent<T>(), Reference<T>(o)) << type << " on " << layout;
    std::vector<T*> all;
    o.GetComponents(all);
    EXPECT_EQ(all, ReferenceAll<T>(o)) << type << " on " << layout;
  }
}

TEST(ComponentLookupTest, AnswersMatchADynamicCastOfEveryComponent) {
  Log::SetEcho(false);
  Engine engine;
  using Add = std::function<void(SceneObject&)>;
  const std::vector<std::pair<std::string, std::vector<Add>>> layouts = {
      {"speaker first",
       {[](SceneObject& o) { o.AddComponent<Speaker>()->words = "a"; },
        [](SceneObject& o) { o.AddComponent<BoxCollider>(); },
        [](SceneObject& o) { o.AddComponent<LoudSpeaker>()->words = "b"; }}},
      {"colliders first",
       {[](SceneObject& o) { o.AddComponent<SphereCollider>(); },
        [](SceneObject& o) { o.AddComponent<BoxCollider>(); },
        [](SceneObject& o) { o.AddComponent<Plain>(); },
        [](SceneObject& o) { o.AddComponent<LoudSpeaker>()->words = "c"; }}},
      {"nothing but a plain behaviour", {[](SceneObject& o) { o.AddComponent<Plain>(); }}},
      {"empty", {}},
  };
  for (const auto& [layout, adds] : layouts) {
    SceneObject* o = engine.CreateObject(layout);
    for (const Add& add : adds) add(*o);
    ExpectSameAnswers<Component>(*o, "Component", layout);
    ExpectSameAnswers<Behaviour>(*o, "Behaviour", layout);
    ExpectSameAnswers<Collider>(*o, "Collider", layout);
    ExpectSameAnswers<BoxCollider>(*o, "BoxCollider", layout);
    ExpectSameAnswers<SphereCollider>(*o, "SphereCollider", layout);
    ExpectSameAnswers<Speaker>(*o, "Speaker", layout);
    ExpectSameAnswers<LoudSpeaker>(*o, "LoudSpeaker", layout);
    ExpectSameAnswers<Greeter>(*o, "Greeter", layout);
    ExpectSameAnswers<NeverAdded>(*o, "NeverAdded", layout);
    if (Greeter* g = o->GetComponent<Greeter>()) {
      EXPECT_EQ(g->Greet(), dynamic_cast<Greeter*>(o->GetComponent<Speaker>())->Greet())
          << "the interface pointer reaches the right object";
    }
  }
  Log::SetEcho(true);
}

}  // namespace
}  // namespace platform
