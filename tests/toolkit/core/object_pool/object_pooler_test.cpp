// ObjectPooler: holders and their names, first-in-first-out reuse, immediate and delayed returns
// (and one cancelling the other), release order, objects no pool handed out, content templates
// across engine runs, and copies that a scene took away.
#include "toolkit/core/object_pool/object_pooler.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "toolkit/core/design_patterns/scratch_engine.h"

namespace pool_stand_ins {
// The default speed of 1 differs from the 3 and 9 given to the templates, so a copy that missed
// its field values is noticed.
class Projectile : public platform::Behaviour {
 public:
  float speed = 1;
};
// No template here carries this component, which makes it the one to ask for when a lookup has to
// fail.
class Other : public platform::Behaviour {};
}  // namespace pool_stand_ins

// The registered type name and the field name are the keys used by the JSON template further down,
// so they have to change together.
THRONG_REFLECT(pool_stand_ins::Projectile, "PoolStandIns.Projectile", platform::Behaviour) {
  type.Field("speed", &pool_stand_ins::Projectile::speed);
}
THRONG_REFLECT(pool_stand_ins::Other, "PoolStandIns.Other", platform::Behaviour) {}

namespace {

using platform::Handle;
using platform::LogType;
using platform::SceneObject;
using pool_stand_ins::Projectile;
using VantoraTools::Core::DesignPatterns::ObjectPooler;

// Sets up one template object, bullet, for each test and records the log, so tests can also assert
// that nothing was reported.
class ObjectPoolerTest : public patterns_test::ScratchEngineTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because the lines after it already use the engine from e().
    ScratchEngineTest::SetUp();
    bullet = e().CreateObject("Bullet");
    // A place away from the origin, so a copy put at the template's position can be told from one
    // left at zero.
    bullet->transform().SetPosition({0, 5, 0});
    bulletProjectile = bullet->AddComponent<Projectile>();
    bulletProjectile->speed = 3;
  }
  // Returns the last child of the pooler, which is the holder of the newest pool, or null while no
  // pool exists. With several templates in play it does not necessarily belong to bullet.
  SceneObject* Holder() {
    SceneObject& pooler = ObjectPooler::Instance()->gameObject();
    if (pooler.transform().childCount() == 0) return nullptr;
    return &pooler.transform().GetChild(pooler.transform().childCount() - 1)->gameObject();
  }
  SceneObject* Take() { return ObjectPooler::Instantiate(bullet); }
  // Frames of `seconds` of game time in 0.1 s steps.
  void Run(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest step count. Without it a product such as
    // 6.9999 would lose a frame.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) e().Step(0.1f);
  }

  SceneObject* bullet = nullptr;
  Projectile* bulletProjectile = nullptr;
  platform::LogCapture log;
};

TEST_F(ObjectPoolerTest, FirstInstantiateMakesAHolderAndHandsOneCopyOut) {
  SceneObject* copy = Take();
  ASSERT_NE(copy, nullptr);
  SceneObject& pooler = ObjectPooler::Instance()->gameObject();
  EXPECT_EQ(pooler.name(), "RoziZidar (Singleton)");
  EXPECT_EQ(pooler.scene(), &e().scenes().persistentScene());
  ASSERT_EQ(pooler.transform().childCount(), 1);
  // The number in brackets counts the pool's copies, handed out or parked, and is followed by the
  // template's name.
  EXPECT_EQ(Holder()->name(), "[1] Bullet");
  EXPECT_TRUE(copy->activeSelf());
  // A copy handed out without a parent leaves the holder and stands at the root of its scene.
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_EQ(copy->transform().position(), glm::vec3(0, 5, 0)) << "at the template's own place";
  EXPECT_EQ(copy->GetComponent<Projectile>()->speed, 3);
}

TEST_F(ObjectPoolerTest, SetPoolSizeFillsANewPoolOnce) {
  ObjectPooler::SetPoolSize(bullet, 3);
  SceneObject* holder = Holder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name(), "[3] Bullet");
  ASSERT_EQ(holder->transform().childCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(holder->transform().GetChild(i)->gameObject().activeSelf());
  // The pool exists by now, so the larger size is ignored: no copies are added and the name stays.
  ObjectPooler::SetPoolSize(bullet, 5);
  EXPECT_EQ(holder->name(), "[3] Bullet");
  EXPECT_EQ(holder->transform().childCount(), 3);
  // The longest idle goes first.
  SceneObject* first = &holder->transform().GetChild(0)->gameObject();
  EXPECT_EQ(Take(), first);
  // The copy that was taken has left the holder, so its children are the parked copies.
  EXPECT_EQ(holder->transform().childCount(), 2);
}

TEST_F(ObjectPoolerTest, GivenBackCopiesAreReusedFirstInFirstOut) {
  SceneObject* a = Take();
  ObjectPooler::Destroy(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().parent(), &Holder()->transform());
  EXPECT_EQ(Take(), a);
  EXPECT_TRUE(a->activeSelf());

  // a is out and nothing is parked, so the pool has to make a second copy.
  SceneObject* b = Take();
  ASSERT_NE(b, a);
  ObjectPooler::Destroy(b);
  ObjectPooler::Destroy(a);
  EXPECT_EQ(Take(), b) << "given back first, handed out first";
  EXPECT_EQ(Take(), a);
  EXPECT_EQ(Holder()->name(), "[2] Bullet");
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ObjectPoolerTest, AnImmediateReturnCancelsAPendingDelayedOne) {
  SceneObject* a = Take();
  ObjectPooler::Destroy(a, 2);
  ObjectPooler::Destroy(a);
  EXPECT_EQ(Take(), a);
  // Runs past the 2 seconds of the first request, so a return that was still pending would show up
  // here.
  Run(3);
  EXPECT_TRUE(a->activeSelf()) << "the cancelled return never runs";
  // Had a been parked a second time, this call would hand it out while it is still in use.
  SceneObject* next = Take();
  EXPECT_NE(next, a) << "the copy was parked once only";
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ObjectPoolerTest, DelayedReturnsWaitForGameTime) {
  struct Case {
    const char* name;
    std::vector<float> delays;  // successive delayed returns of one copy
    float timeScale;
    float stillOutAt;  // seconds of real frames
    float parkedAt;
  };
  // The two times lie on either side of the due moment. At half speed 1.5 real seconds are 0.75 of
  // game time and 2.2 are 1.1, around a delay of 1. In the last row the copy is still out at 1.5,
  // because the delay of 3 replaced that of 1.
  const Case cases[] = {
      {"one return", {1}, 1, 0.5f, 1.2f},
      {"half-speed game time", {1}, 0.5f, 1.5f, 2.2f},
      {"a later request replaces the pending one", {1, 3}, 1, 1.5f, 3.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* copy = Take();
    e().clock().timeScale = c.timeScale;
    for (float d : c.delays) ObjectPooler::Destroy(copy, d);
    Run(c.stillOutAt);
    EXPECT_TRUE(copy->activeSelf());
    Run(c.parkedAt - c.stillOutAt);
    EXPECT_FALSE(copy->activeSelf());
    // The clock is shared by all rows, so its speed goes back to normal before the next one.
    e().clock().timeScale = 1;
    EXPECT_EQ(Take(), copy);
    // Parks the copy again, so the next row starts with one idle copy and no pending return.
    ObjectPooler::Destroy(copy);
  }
}

TEST_F(ObjectPoolerTest, ReleaseParksTheLastHandedOutFirst) {
  SceneObject* a = Take();
  SceneObject* b = Take();
  SceneObject* c = Take();
  // Parks c, then b, then a. Reuse is first in, first out, so the copies come back in that same
  // order.
  ObjectPooler::ReleasePoolObjects(bullet);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(Take(), c);
  EXPECT_EQ(Take(), b);
  EXPECT_EQ(Take(), a);

  SceneObject* other = e().CreateObject("Other");
  SceneObject* o = ObjectPooler::Instantiate(other);
  // Covers both pools: the one of bullet, whose three copies are out again, and the one just made
  // for other.
  ObjectPooler::ReleaseAllPoolsObjects();
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(a->activeSelf());
  // A template without a pool has nothing to release, and that is not an error.
  ObjectPooler::ReleasePoolObjects(e().CreateObject("never pooled"));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ObjectPoolerTest, ObjectsNoPoolHandedOutAreDestroyed) {
  SceneObject* stranger = e().CreateObject("stranger");
  // The handle turns false once the object is gone, while the raw pointer would dangle after the
  // step and could not be tested.
  Handle<SceneObject> handle(stranger);
  ObjectPooler::Destroy(stranger);
  EXPECT_TRUE(log.Contains(LogType::Error, "stranger (SceneObject) prefab not found, destroying"));
  EXPECT_TRUE(handle) << "at the end of the frame";
  e().Step(0.02f);
  EXPECT_FALSE(handle);

  // Drops the error about the stranger, so the count of 3 below stands for the three null calls.
  log.Clear();
  // A bare nullptr would not say which overload is meant, so the casts choose the object or the
  // component version.
  ObjectPooler::Destroy(static_cast<SceneObject*>(nullptr));
  ObjectPooler::Destroy(static_cast<platform::Component*>(nullptr));
  ObjectPooler::Destroy(static_cast<SceneObject*>(nullptr), 1);
  EXPECT_EQ(log.Count(LogType::Error), 3);
  EXPECT_TRUE(log.Contains(LogType::Error, "The object you want to destroy is null"));
}

TEST_F(ObjectPoolerTest, GivingACopyBackTwiceKeepsItParkedOnce) {
  SceneObject* a = Take();
  ObjectPooler::Destroy(a);
  ObjectPooler::Destroy(a);
  EXPECT_TRUE(log.Contains(LogType::Warning, "given back already"));
  EXPECT_EQ(log.Count(LogType::Error), 0);
  // The step gives a deferred destruction time to happen, so the handle shows whether the second
  // return was mistaken for a stranger's.
  Handle<SceneObject> handle(a);
  e().Step(0.02f);
  ASSERT_TRUE(handle) << "not destroyed";
  EXPECT_EQ(Take(), a);
  // a is out again, so getting it once more would mean that it had been queued twice.
  EXPECT_NE(Take(), a);
}

TEST_F(ObjectPoolerTest, ComponentTemplatesHandOutTheCopysComponentWhereAsked) {
  SceneObject* parent = e().CreateObject("parent");
  // With the parent away from the origin, a position taken as local would end up at (101, 2, 3).
  // The expected (1, 2, 3) is therefore in world space.
  parent->transform().SetPosition({100, 0, 0});
  const glm::quat turn = platform::EulerToQuat({0, 90, 0});
  Projectile* p = ObjectPooler::Instantiate<Projectile>(bulletProjectile, {1, 2, 3}, turn,
                                                        &parent->transform());
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, bulletProjectile);
  EXPECT_EQ(p->speed, 3);
  EXPECT_EQ(p->transform().parent(), &parent->transform());
  const glm::vec3 at = p->transform().position();
  // The world position is worked out through the parent's transform, so rounding is allowed for.
  EXPECT_NEAR(at.x, 1, 1e-4f);
  EXPECT_NEAR(at.y, 2, 1e-4f);
  EXPECT_NEAR(at.z, 3, 1e-4f);
  ObjectPooler::Destroy(p);
  EXPECT_EQ(ObjectPooler::Instantiate<Projectile>(bullet), p) << "the same pool as the object";
}

TEST_F(ObjectPoolerTest, ATemplateWithoutTheAskedComponentHandsNothingOut) {
  // The missing component shows only on the copy, which must go back to its pool. Otherwise the
  // next Take would make another one and the name would read [2].
  EXPECT_EQ(ObjectPooler::Instantiate<pool_stand_ins::Other>(bullet), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "has no PoolStandIns.Other"));
  SceneObject* copy = Take();
  EXPECT_EQ(Holder()->name(), "[1] Bullet") << "the refused copy is the one handed out now";
  EXPECT_TRUE(copy->activeSelf());
}

TEST_F(ObjectPoolerTest, CopiesTakenByASceneDropOutOfTheirPool) {
  SceneObject* parent = e().CreateObject("parent");
  SceneObject* copy = ObjectPooler::Instantiate(bullet, &parent->transform());
  Handle<SceneObject> handle(copy);
  // Leaves a return pending for a copy that is about to be destroyed along with its parent.
  ObjectPooler::Destroy(copy, 1);
  e().Destroy(parent);
  e().Step(0.02f);
  ASSERT_FALSE(handle);
  // Passes the due time of the pending return, which now finds its copy gone and has to skip it
  // quietly.
  Run(1.5f);
  ObjectPooler::ReleasePoolObjects(bullet);
  EXPECT_EQ(log.Count(LogType::Error), 0) << "nothing to give back, nothing reported";
  // Makes a fresh copy, since the destroyed one can neither be reused nor count towards the name.
  Take();
  EXPECT_EQ(Holder()->name(), "[1] Bullet") << "only live copies are counted";
}

TEST_F(ObjectPoolerTest, ContentTemplatesKeepTheirPoolAcrossEngineRuns) {
  platform::Json tree = platform::Json::parse(
      R"({"name": "Spark", "position": [0, 1, 0],
          "components": [{"type": "PoolStandIns.Projectile", "fields": {"speed": 9}}]})");
  // The test owns the template, so the same object is still there after the restart and leads to
  // its pool again.
  std::unique_ptr<platform::Template> spark =
      platform::Template::FromJson(tree, "test/Spark", platform::Assets());
  Projectile* p = ObjectPooler::Instantiate<Projectile>(*spark);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->speed, 9);
  EXPECT_EQ(p->transform().position(), glm::vec3(0, 1, 0));
  EXPECT_EQ(Holder()->name(), "[1] Spark");

  // p belongs to the run that ends here and must not be used below this line.
  Restart();
  Projectile* again = ObjectPooler::Instantiate<Projectile>(*spark);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Holder()->name(), "[1] Spark") << "a new holder under the new run's pooler";
  ObjectPooler::Destroy(again);
  // Getting the same component back shows that returning and reusing work in the new run as well.
  EXPECT_EQ(ObjectPooler::Instantiate<Projectile>(*spark), again);
}

}  // namespace
