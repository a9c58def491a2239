/*
 * Builds the props' meshes from a single table that maps each name to a recipe, a function
 * assembling the mesh from primitives. Listing, building and registering all read that table, so a
 * new entry reaches all three. Inside a recipe NextSubMesh starts the next index range, so the
 * order of calls decides which material slot a shape gets. Only the table and the name list are
 * kept; meshes are made anew on each request.
 */
#include "game/presentation/props.h"

#include <functional>
#include <map>

#include "platform/presentation/mesh_builder.h"
#include "platform/presentation/presentation_registry.h"

namespace {

using Recipe = std::function<platform::MeshData()>;

// Built on first use, then unchanged, so references into it stay valid. The transparent
// std::less<> lets BuildProp search with a string_view without making a string.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes = {
      {"Gate",
       [] {
         // Slot 0 the door panel, slot 1 the frame around it.
         platform::MeshBuilder b;
         // Centred at half its height, so the panel spans y from 0 to 1 and stands on the origin.
         b.Box(platform::MeshAt({0, 0.5f, 0}), {1, 1, 0.04f});
         b.NextSubMesh();
         // Each post is 0.08 wide around x = 0.54, so its inner edge is at 0.5, exactly where the
         // panel ends.
         for (float x : {-0.54f, 0.54f})
           b.Box(platform::MeshAt({x, 0.54f, 0}), {0.08f, 1.08f, 0.1f});
         // The beam spans y from 1.0 to 1.08, level with the tops of the posts, and its width of
         // 1.16 reaches their outer edges.
         b.Box(platform::MeshAt({0, 1.04f, 0}), {1.16f, 0.08f, 0.1f});
         return b.Finish();
       }},
      {"Balloon",
       [] {
         // Slot 0 the balloon and its knot, slot 1 the string below the origin.
         platform::MeshBuilder b;
         // The balloon's lowest point is y = 0.06, inside the knot, which rises from 0 to 0.1; the
         // overlap hides the joint.
         b.Ellipsoid(platform::MeshAt({0, 0.56f, 0}), {0.4f, 0.5f, 0.4f}, 16, 20);
         b.Cone(platform::MeshAt({0, 0, 0}), 0.06f, 0.1f, 10);
         b.NextSubMesh();
         b.Cylinder(glm::mat4(1.0f), 0.008f, -0.8f, 0, 6);
         return b.Finish();
       }},
      {"Heart",
       [] {
         platform::MeshBuilder b;
         b.Extrude(glm::mat4(1.0f), platform::HeartOutline(1.0f, {0, 0.5f}), 0.3f, {0, 0.55f});
         return b.Finish();
       }},
      {"Star",
       [] {
         platform::MeshBuilder b;
         // The centre's height equals the outer radius, so no tip goes below the origin.
         b.Extrude(glm::mat4(1.0f), platform::StarOutline(5, 0.5f, 0.22f, {0, 0.5f}), 0.2f,
                   {0, 0.5f});
         return b.Finish();
       }},
      {"Hat",
       [] {
         // Slot 0 the hat, slot 1 its band.
         platform::MeshBuilder b;
         b.Cylinder(glm::mat4(1.0f), 0.5f, 0, 0.05f, 28);
         b.Cylinder(glm::mat4(1.0f), 0.3f, 0.05f, 0.45f, 24);
         b.NextSubMesh();
         // The band's radius is 0.01 more than the crown's 0.3; at the same radius the two
         // surfaces would coincide and flicker.
         b.Cylinder(glm::mat4(1.0f), 0.31f, 0.06f, 0.14f, 24, false);
         return b.Finish();
       }},
      {"Megaphone",
       [] {
         // A horn pointing along +z from a handle at the origin.
         platform::MeshBuilder b;
         // The turn points the cone's tip towards -z: the wide mouth is at z = 0.55 and the tip at
         // 0.05, inside the cylinder that follows.
         b.Cone(platform::MeshTurned(platform::MeshAt({0, 0, 0.55f}), -90, {1, 0, 0}), 0.24f, 0.5f,
                20);
         b.Cylinder(platform::MeshTurned(platform::MeshAt({0, 0, 0.02f}), 90, {1, 0, 0}), 0.06f,
                    -0.05f, 0.05f, 12);
         b.Box(platform::MeshAt({0, -0.1f, 0.05f}), {0.05f, 0.2f, 0.06f});
         return b.Finish();
       }},
      {"Sign",
       [] {
         // Slot 0 the stick and board, slot 1 the faces on both sides of the board.
         platform::MeshBuilder b;
         b.Cylinder(glm::mat4(1.0f), 0.025f, 0, 1.0f, 10);
         // The board spans y from 0.95 to 1.45, so the stick runs 0.05 into it.
         b.Box(platform::MeshAt({0, 1.2f, 0}), {0.8f, 0.5f, 0.04f});
         b.NextSubMesh();
         // The board's surface is at 0.02, so the faces sit 0.001 in front of it to avoid flicker.
         // The second is turned half round so that it faces outwards too.
         b.Quad(platform::MeshAt({0, 1.2f, -0.021f}, {0.74f, 0.44f, 1}));
         b.Quad(platform::MeshTurned(platform::MeshAt({0, 1.2f, 0.021f}, {0.74f, 0.44f, 1}), 180,
                                     {0, 1, 0}));
         return b.Finish();
       }},
      {"Wing",
       [] {
         platform::MeshBuilder b;
         // The outline spans 0.1 to 0.9 sideways; the quarter turn about y lays that length along
         // z, clear of the origin.
         b.Extrude(platform::MeshTurned(glm::mat4(1.0f), 90, {0, 1, 0}),
                   platform::EllipseOutline({0.5f, 0.2f}, {0.4f, 0.15f}), 0.03f, {0.4f, 0.15f});
         return b.Finish();
       }},
      {"Headphones",
       [] {
         platform::MeshBuilder b;
         b.Torus(platform::MeshTurned(glm::mat4(1.0f), 90, {0, 0, 1}), 0.17f, 0.018f, 24, 6);
         // The cups sit at the band's radius, turned to lie along x, each reaching from 0.14 to
         // 0.20 from the centre.
         for (float x : {-0.17f, 0.17f})
           b.Cylinder(platform::MeshTurned(platform::MeshAt({x, 0, 0}), 90, {0, 0, 1}), 0.06f,
                      -0.03f, 0.03f, 14);
         return b.Finish();
       }},
      // Scenery beside the track (level themes): one mesh per prop, so that a prop is one object.
      {"Tree",
       [] {
         // Slot 0 the trunk, slot 1 the crown.
         platform::MeshBuilder b;
         b.Cylinder(glm::mat4(1.0f), 0.175f, 0, 1.6f, 12);
         b.NextSubMesh();
         // The crown's underside is at y = 1.3, so the trunk's top at 1.6 is hidden inside it.
         b.Ellipsoid(platform::MeshAt({0, 2.3f, 0}), {1.1f, 1.0f, 1.1f}, 10, 14);
         return b.Finish();
       }},
      {"Bush",
       [] {
         platform::MeshBuilder b;
         // The lowest point is y = -0.05, sinking the bush slightly so that it does not balance on
         // one point. The rock's two parts do the same.
         b.Ellipsoid(platform::MeshAt({0, 0.45f, 0}), {0.8f, 0.5f, 0.75f}, 8, 12);
         b.Ellipsoid(platform::MeshAt({0.3f, 0.8f, 0.1f}), {0.45f, 0.35f, 0.45f}, 6, 10);
         return b.Finish();
       }},
      {"Cactus",
       [] {
         platform::MeshBuilder b;
         b.Cylinder(glm::mat4(1.0f), 0.25f, 0, 2.4f, 12);
         // A ball of the trunk's own radius, centred on its top, rounds the end off. The candy
         // cane is finished the same way.
         b.Ellipsoid(platform::MeshAt({0, 2.4f, 0}), glm::vec3(0.25f), 6, 10);
         // The arm spans x from -0.525 to -0.175, starting inside the trunk and ending inside the
         // upright, so no gap shows at either end.
         b.Box(platform::MeshAt({-0.35f, 1.2f, 0}), {0.35f, 0.2f, 0.2f});
         b.Cylinder(platform::MeshAt({-0.5f, 0, 0}), 0.12f, 1.1f, 1.9f, 10);
         b.Box(platform::MeshAt({0.35f, 0.9f, 0}), {0.35f, 0.2f, 0.2f});
         b.Cylinder(platform::MeshAt({0.5f, 0, 0}), 0.12f, 0.85f, 1.45f, 10);
         return b.Finish();
       }},
      {"Rock",
       [] {
         platform::MeshBuilder b;
         b.Ellipsoid(platform::MeshAt({0, 0.3f, 0}), {0.75f, 0.4f, 0.55f}, 6, 10);
         b.Ellipsoid(platform::MeshAt({0.8f, 0.15f, 0.4f}), {0.3f, 0.2f, 0.25f}, 5, 8);
         return b.Finish();
       }},
      {"Pine",
       [] {
         // Slot 0 the trunk, slot 1 the branches, slot 2 the snow on top.
         platform::MeshBuilder b;
         b.Cylinder(glm::mat4(1.0f), 0.15f, 0, 0.8f, 10);
         b.NextSubMesh();
         b.Cone(platform::MeshAt({0, 0.6f, 0}), 1.0f, 1.8f, 16);
         b.Cone(platform::MeshAt({0, 1.6f, 0}), 0.7f, 1.4f, 14);
         b.NextSubMesh();
         // At y = 2.5 the upper branch cone, which ends at 3.0, has a radius of 0.7 * 0.5 / 1.4 =
         // 0.25. The snow's 0.275 keeps it outside the branches, and both tips meet at 3.0.
         b.Cone(platform::MeshAt({0, 2.5f, 0}), 0.275f, 0.5f, 10);
         return b.Finish();
       }},
      {"Snowman",
       [] {
         // Slot 0 the snow, slot 1 the nose (pointing along -z), slot 2 the hat.
         platform::MeshBuilder b;
         // The balls overlap: they span y from 0 to 1.1, 1.0 to 1.8 and 1.75 to 2.35.
         b.Ellipsoid(platform::MeshAt({0, 0.55f, 0}), {0.6f, 0.55f, 0.6f}, 10, 14);
         b.Ellipsoid(platform::MeshAt({0, 1.4f, 0}), {0.425f, 0.4f, 0.425f}, 8, 12);
         b.Ellipsoid(platform::MeshAt({0, 2.05f, 0}), glm::vec3(0.3f), 8, 12);
         b.NextSubMesh();
         // The nose starts at z = -0.28, just inside the head's radius of 0.3, so its open or flat
         // end stays hidden.
         b.Cone(platform::MeshTurned(platform::MeshAt({0, 2.05f, -0.28f}), -90, {1, 0, 0}), 0.06f,
                0.35f, 8);
         b.NextSubMesh();
         // The hat starts 0.05 below the top of the head, where the head's radius is about 0.17,
         // so the hat's 0.2 covers it.
         b.Cylinder(glm::mat4(1.0f), 0.2f, 2.3f, 2.6f, 12);
         return b.Finish();
       }},
      {"Lollipop",
       [] {
         // Slot 0 the stick, slot 1 the sweet.
         platform::MeshBuilder b;
         b.Cylinder(glm::mat4(1.0f), 0.06f, 0, 2.0f, 8);
         b.NextSubMesh();
         b.Ellipsoid(platform::MeshAt({0, 2.3f, 0}), {0.65f, 0.65f, 0.2f}, 10, 14);
         return b.Finish();
       }},
      {"CandyCane",
       [] {
         platform::MeshBuilder b;
         b.Cylinder(glm::mat4(1.0f), 0.15f, 0, 2.4f, 12);
         b.Ellipsoid(platform::MeshAt({0, 2.4f, 0}), glm::vec3(0.15f), 6, 8);
         return b.Finish();
       }},
  };
  return recipes;
}

}  // namespace

const std::vector<std::string>& PropNames() {
  // The names follow the map's sorted order, not the order written above. The list is made once,
  // so the returned reference stays valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : Recipes()) out.push_back(name);
    return out;
  }();
  return names;
}

std::optional<platform::MeshData> BuildProp(std::string_view pName) {
  const auto& recipes = Recipes();
  const auto it = recipes.find(pName);
  if (it == recipes.end()) return std::nullopt;
  return it->second();
}

void RegisterProps() {
  // Every recipe runs again on each call.
  for (const auto& [name, recipe] : Recipes()) platform::RegisterMesh(name, recipe());
}
