// Copying a tree of 1,000 objects: from a template (object nodes read, components made, fields
// written, references resolved by path) and from a live object (fields copied, references moved
// into the copy). Each copy carries one component per object with four fields and a reference to
// the root's component. The copy is destroyed outside the timed part. Prints objects per second.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"

namespace bench_instantiate {

class Member : public platform::Behaviour {
 public:
  float speed = 0;
  int32_t count = 0;
  glm::vec3 offset{0};
  platform::Handle<Member> leader;
};

}  // namespace bench_instantiate

THRONG_REFLECT(bench_instantiate::Member, "Bench.Member", platform::Behaviour) {
  using bench_instantiate::Member;
  type.Field("speed", &Member::speed)
      .Field("count", &Member::count)
      .Field("offset", &Member::offset)
      .Field("leader", &Member::leader);
}

namespace {

constexpr int kGroups = 9;
constexpr int kPerGroup = 110;  // 1 root + 9 groups + 990 members = 1,000 objects

platform::Json MemberNode(const std::string& name, int i) {
  return {
      {"name", name},
      {"position", {i * 0.5, 0, 1}},
      {"components",
       {{{"type", "Bench.Member"},
         {"fields",
          {{"speed", 1.5 + i}, {"count", i}, {"offset", {0, 1, i}}, {"leader", {{"ref", ""}}}}}}}}};
}

platform::Json TreeOf1000() {
  platform::Json root = MemberNode("Root", 0);
  root["children"] = platform::Json::array();
  for (int g = 0; g < kGroups; ++g) {
    platform::Json group = MemberNode("Group" + std::to_string(g), g);
    group["children"] = platform::Json::array();
    for (int m = 0; m < kPerGroup; ++m)
      group["children"].push_back(MemberNode("M" + std::to_string(m), m));
    root["children"].push_back(std::move(group));
  }
  return root;
}

int CountTree(platform::SceneObject& root) {
  int n = 0;
  root.VisitDepthFirst(true, [&](const platform::SceneObject&) { return ++n, true; });
  return n;
}

// Copies `pOriginal` (a template or a live object) once per iteration; only the copy is timed.
template <class TOriginal>
void CopyRepeatedly(benchmark::State& state, platform::Engine& engine, TOriginal& pOriginal) {
  int objects = 0;
  for (auto _ : state) {
    platform::SceneObject* copy = platform::Instantiate(pOriginal);
    state.PauseTiming();
    objects = CountTree(*copy);
    engine.DestroyImmediate(copy);
    state.ResumeTiming();
  }
  state.counters["objects"] = objects;
  state.counters["objects/s"] = benchmark::Counter(
      objects * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_InstantiateTemplate(benchmark::State& state) {
  platform::Engine engine;
  auto tree = platform::Template::FromJson(TreeOf1000(), "bench-tree", platform::Assets());
  CopyRepeatedly(state, engine, *tree);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

void BM_InstantiateLive(benchmark::State& state) {
  platform::Engine engine;
  auto tree = platform::Template::FromJson(TreeOf1000(), "bench-tree", platform::Assets());
  platform::SceneObject* original = platform::Instantiate(*tree);
  CopyRepeatedly(state, engine, *original);
}
BENCHMARK(BM_InstantiateLive)->Unit(benchmark::kMillisecond);

}  // namespace
