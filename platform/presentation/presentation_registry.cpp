/*
 * Keeps meshes and pose rules in two maps keyed by name, filled by the Register functions and read
 * by the Find functions. Each map is a function-local static, built on first use, so registration
 * works even during the static initialisation of other files.
 */
#include "platform/presentation/presentation_registry.h"

#include <map>

namespace platform {

namespace {

std::map<std::string, RegisteredMesh, std::less<>>& Meshes() {
  static std::map<std::string, RegisteredMesh, std::less<>> meshes;
  return meshes;
}

std::map<std::string, PoseRule, std::less<>>& PoseRules() {
  static std::map<std::string, PoseRule, std::less<>> rules;
  return rules;
}

uint64_t g_nextRevision = 1;

}  // namespace

void RegisterMesh(std::string name, MeshData mesh) {
  RegisteredMesh& entry = Meshes()[std::move(name)];
  entry.data = std::move(mesh);
  // One counter serves all meshes, so a replaced mesh gets a number that no earlier registration
  // had.
  entry.revision = g_nextRevision++;
}

const RegisteredMesh* FindRegisteredMesh(std::string_view name) {
  const auto& meshes = Meshes();
  const auto it = meshes.find(name);
  return it == meshes.end() ? nullptr : &it->second;
}

std::vector<std::string> RegisteredMeshNames() {
  std::vector<std::string> names;
  for (const auto& [name, mesh] : Meshes()) names.push_back(name);
  return names;
}

void RegisterPoseRule(std::string controller, PoseRule rule) {
  PoseRules()[std::move(controller)] = std::move(rule);
}

const PoseRule* FindPoseRule(std::string_view controller) {
  const auto& rules = PoseRules();
  const auto it = rules.find(controller);
  // An empty function stored under a name counts as no rule, so a non-null result can be called.
  return it == rules.end() || !it->second ? nullptr : &it->second;
}

}  // namespace platform
