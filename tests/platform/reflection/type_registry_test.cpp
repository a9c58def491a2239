// The reflection registry: names, bases, subclass scans, enumerations, fields and methods.
#include "platform/reflection/type_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace registry_test {

// The values are implicit, 0 to 2, which lets the plain enum macro below number the names by
// position.
enum class Phase { Idle, Running, Done };
// The values leave a gap: 2 has no name. Names by position would not fit, so this one is
// registered with explicit pairs.
enum class Mask : int32_t { None = 0, Low = 1, High = 4 };

// A marker interface reached through two paths, so scans must not count a class twice.
struct Marker {
  virtual ~Marker() = default;
};
// Inheritance is virtual here and in MarkerB, so Derived holds a single Marker and converting to
// it is not ambiguous.
struct MarkerA : virtual Marker {};
struct MarkerB : virtual Marker {};

// A concrete component with one field and one method, there to be found through Derived as
// inherited members.
class Base : public platform::Behaviour {
 public:
  float speed = 1.5f;
  int Twice(int value) const { return value * 2; }
};

// The main subject of the tests: a component with three direct bases and members that are public,
// hidden, not serialised and private, so one class shows what the registry records about them.
class Derived : public Base, public MarkerA, public MarkerB {
 public:
  Phase phase = Phase::Idle;
  std::string label = "d";
  // Counts the runs of SetLevel, which is how a test can see that a refused call did not reach the
  // method.
  int calls = 0;
  std::string last;

  // Returns the name, a colon and the level, with "!" when loud: (4, "x", true) gives "x:4!". The
  // result thus shows which arguments arrived and which defaults were filled in.
  std::string SetLevel(int pLevel, std::string pName, bool pLoud) {
    ++calls;
    last = pName + ":" + std::to_string(pLevel) + (pLoud ? "!" : "");
    return last;
  }
  void Reset() { calls = 0; }

 private:
  // Gives the registration code access to the private members below; without it, taking their
  // addresses outside the class would not compile.
  THRONG_REFLECT_FRIEND;
  int _secret = 7;
  void Poke() { ++_secret; }
};

// The pure virtual method means that no object of this class can be made, so a scan for concrete
// classes has to skip it and still look at what derives from it.
class AbstractKind : public platform::Behaviour {
 public:
  virtual void Run() = 0;
};
class ConcreteKind : public AbstractKind {
 public:
  void Run() override {}
};

// Exists for its nested struct, which is registered with a plus sign between the outer and the
// inner name.
class Outer {
 public:
  struct Inner {
    int x = 0;
  };
};

}  // namespace registry_test

using namespace registry_test;

THRONG_REFLECT_ENUM(registry_test::Phase, "RegistryTest.Phase", "Idle", "Running", "Done");
// Pairs of name and value, as the values do not run on from 0 without a gap.
THRONG_REFLECT_ENUM_VALUES(registry_test::Mask, "RegistryTest.Mask", {"None", 0}, {"Low", 1},
                           {"High", 4});
THRONG_REFLECT(registry_test::Marker, "RegistryTest.Marker") {}
// The bases follow the name. Subclass queries rest on what is listed here, so a base left out
// would break the chain to Marker.
THRONG_REFLECT(registry_test::MarkerA, "RegistryTest.MarkerA", registry_test::Marker) {}
THRONG_REFLECT(registry_test::MarkerB, "RegistryTest.MarkerB", registry_test::Marker) {}
// An annotation belongs to the field registered just before it, here `speed`.
THRONG_REFLECT(registry_test::Base, "RegistryTest.Base", platform::Behaviour) {
  type.Field("speed", &Base::speed).Annotate("Command", {{"rangeFloat", {0, 20}}});
  type.Method("Twice", &Base::Twice, {"value"});
}
// The order of the lines matters: the tests expect fields and methods back in the order they are
// registered here.
THRONG_REFLECT(registry_test::Derived, "RegistryTest.Derived", registry_test::Base,
               registry_test::MarkerA, registry_test::MarkerB) {
  // Hidden applies to the last field in the chain, so to `label` and not to `phase`.
  type.Field("phase", &Derived::phase).Field("label", &Derived::label).Hidden();
  type.Field("calls", &Derived::calls).NotSerialised();
  type.Field("_secret", &Derived::_secret).Private();
  // Defaults belong to the last parameters. Two defaults for three parameters give pName "lvl" and
  // pLoud false, and leave pLevel required.
  type.Method("SetLevel", &Derived::SetLevel, {"pLevel", "pName", "pLoud"},
              {platform::Json("lvl"), platform::Json(false)})
      .Annotate("Command", {{"description", "Jump to a level."}});
  type.Method("Reset", &Derived::Reset);
  // Access is stated by hand. It marks the method in listings but does not stop it from being
  // invoked through the registry.
  type.Method("Poke", &Derived::Poke).Private();
  type.AnnotateType("Tested");
}
THRONG_REFLECT(registry_test::AbstractKind, "RegistryTest.AbstractKind", platform::Behaviour) {}
THRONG_REFLECT(registry_test::ConcreteKind, "RegistryTest.ConcreteKind",
               registry_test::AbstractKind) {}
THRONG_REFLECT(registry_test::Outer::Inner, "RegistryTest.Outer+Inner") {
  type.Field("x", &Outer::Inner::x);
}

namespace platform {
namespace {

// Turns type pointers into their full names in the same order, so that lists can be compared with
// plain text and a failure prints readable names.
std::vector<std::string> Names(const std::vector<const TypeInfo*>& types) {
  std::vector<std::string> out;
  for (const TypeInfo* t : types) out.push_back(t->fullName);
  return out;
}

TEST(TypeRegistryTest, NamesBasesAndFlags) {
  TypeRegistry& r = TypeRegistry::Global();
  const TypeInfo* derived = r.Find("RegistryTest.Derived");
  ASSERT_NE(derived, nullptr);
  // Lookup by name and by C++ type give the same entry, so types can be compared by pointer.
  EXPECT_EQ(derived, r.TypeOf<Derived>());
  EXPECT_EQ(derived->name, "Derived");
  // Direct bases only, in the order registered; Marker and Behaviour are reached through them.
  EXPECT_EQ(derived->bases, (std::vector<std::string>{"RegistryTest.Base", "RegistryTest.MarkerA",
                                                      "RegistryTest.MarkerB"}));
  EXPECT_TRUE(derived->isComponent);
  EXPECT_FALSE(derived->isAsset);
  EXPECT_FALSE(derived->isPlainStruct);
  EXPECT_FALSE(derived->isAbstract());
  EXPECT_NE(derived->FindAnnotation("Tested"), nullptr);

  const TypeInfo* inner = r.Find("RegistryTest.Outer+Inner");
  ASSERT_NE(inner, nullptr);
  // The short name starts after the plus sign, as it starts after the last dot for other types.
  EXPECT_EQ(inner->name, "Inner");
  EXPECT_TRUE(inner->isPlainStruct);
  EXPECT_TRUE(inner->isAbstract()) << "plain structs have no object factory";

  EXPECT_TRUE(r.Find("RegistryTest.AbstractKind")->isAbstract());
  EXPECT_TRUE(r.Find("platform.Behaviour")->isAbstract());
  EXPECT_EQ(r.Find("No.Such.Type"), nullptr);
}

TEST(TypeRegistryTest, FullNameOfTheRunTimeClass) {
  Derived d;
  // Seen as a plain Object, so the name has to come from the class the object has at run time and
  // not from the declared type.
  const Object& asObject = d;
  EXPECT_EQ(TypeRegistry::Global().FullNameOf(asObject), "RegistryTest.Derived");
  // The factory hands over ownership of a new object as an Object, hence the cast to check its
  // real class.
  std::unique_ptr<Object> made = TypeRegistry::Global().Find("RegistryTest.Derived")->factory();
  EXPECT_NE(dynamic_cast<Derived*>(made.get()), nullptr);
  // Its base is registered but the class itself is not. The answer is an empty name, not the name
  // of the nearest registered base.
  struct Unregistered : Behaviour {
  } u;
  EXPECT_EQ(TypeRegistry::Global().FullNameOf(u), "");
}

TEST(TypeRegistryTest, SubclassQueries) {
  TypeRegistry& r = TypeRegistry::Global();
  // Two steps up: Derived to Base, then Base to Behaviour.
  EXPECT_TRUE(r.IsSubclassOf("RegistryTest.Derived", "platform.Behaviour"));
  EXPECT_TRUE(r.IsSubclassOf("RegistryTest.Derived", "RegistryTest.Marker"));
  EXPECT_FALSE(r.IsSubclassOf("RegistryTest.Derived", "RegistryTest.Derived")) << "strict";
  EXPECT_FALSE(r.IsSubclassOf("RegistryTest.Base", "RegistryTest.Derived"));
  // An unknown name is answered with false and not with an exception.
  EXPECT_FALSE(r.IsSubclassOf("Unknown", "platform.Object"));

  // Reached through MarkerA and MarkerB, listed once.
  EXPECT_EQ(Names(r.ConcreteSubclassesOf("RegistryTest.Marker")),
            std::vector<std::string>{"RegistryTest.Derived"});
  // The abstract class is skipped, its concrete subclass found.
  EXPECT_EQ(Names(r.ConcreteSubclassesOf("RegistryTest.AbstractKind")),
            std::vector<std::string>{"RegistryTest.ConcreteKind"});
  // The list may hold components registered elsewhere in the test program, so this looks for
  // single names instead of comparing the whole list.
  const auto behaviours = Names(r.ConcreteSubclassesOf("platform.Behaviour"));
  EXPECT_NE(std::find(behaviours.begin(), behaviours.end(), "RegistryTest.Base"), behaviours.end());
  EXPECT_EQ(std::find(behaviours.begin(), behaviours.end(), "RegistryTest.AbstractKind"),
            behaviours.end());
  EXPECT_TRUE(r.ConcreteSubclassesOf("Unknown").empty());
}

TEST(TypeRegistryTest, EnumerationsInValueOrder) {
  const EnumInfo* phase = TypeRegistry::Global().EnumOf<Phase>();
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->fullName, "RegistryTest.Phase");
  EXPECT_EQ(phase->names, (std::vector<std::string>{"Idle", "Running", "Done"}));
  EXPECT_EQ(phase->values, (std::vector<int64_t>{0, 1, 2}));
  const EnumInfo* mask = TypeRegistry::Global().FindEnum("RegistryTest.Mask");
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->NameOf(4), "High");
  // 2 lies between Low and High and has no name of its own, so the result is empty.
  EXPECT_EQ(mask->NameOf(2), "");
  EXPECT_EQ(mask->ValueOf("Low"), 1);
  // The result is optional because 0 is a valid value, here of None, and could not also mean "not
  // found".
  EXPECT_EQ(mask->ValueOf("Medium"), std::nullopt);
}

TEST(TypeRegistryTest, FieldsOwnFirstThenInherited) {
  const TypeInfo* derived = TypeRegistry::Global().TypeOf<Derived>();
  std::vector<std::string> names;
  for (const FieldInfo* f : derived->AllFields()) names.push_back(f->name);
  // The class's own fields come in the order registered, private and hidden ones included, and
  // `speed` from Base is last.
  EXPECT_EQ(names, (std::vector<std::string>{"phase", "label", "calls", "_secret", "speed"}));

  const FieldInfo* speed = derived->FindField("speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->typeName, "float");
  // The owner is the class that registered the field, even when it is found through a subclass.
  EXPECT_EQ(speed->owner->fullName, "RegistryTest.Base");
  const Annotation* command = speed->FindAnnotation("Command");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->args["rangeFloat"], Json::array({0, 20}));

  EXPECT_EQ(derived->FindField("phase")->typeName, "RegistryTest.Phase");
  EXPECT_TRUE(derived->FindField("label")->hidden);
  EXPECT_FALSE(derived->FindField("calls")->serialised);
  EXPECT_FALSE(derived->FindField("_secret")->isPublic);
  EXPECT_TRUE(derived->FindField("phase")->isPublic);
}

TEST(TypeRegistryTest, ReadAndWriteFieldsOfALiveObject) {
  Derived d;
  const TypeInfo* type = TypeRegistry::Global().TypeOf<Derived>();
  // 4.25 is exact as a float, so it can be compared without a tolerance here and when read back as
  // a double.
  type->FindField("speed")->Write(d, Json(4.25));
  type->FindField("phase")->Write(d, Json("Done"));
  // The private mark is information for callers; reading and writing work all the same.
  type->FindField("_secret")->Write(d, Json(11));
  EXPECT_EQ(d.speed, 4.25f);
  EXPECT_EQ(d.phase, Phase::Done);
  EXPECT_EQ(type->FindField("_secret")->Read(d), Json(11));
  EXPECT_EQ(type->FindField("phase")->Read(d), Json("Done"));
  EXPECT_EQ(type->FindField("speed")->Read(d), Json(4.25));
  // The field holds Done at this point. The write has to throw, with the valid names in the
  // message, and must not store anything first.
  try {
    type->FindField("phase")->Write(d, Json("Paused"));
    FAIL() << "an unknown enum name was accepted";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Idle, Running, Done"), std::string::npos) << e.what();
  }
  EXPECT_EQ(d.phase, Phase::Done) << "a refused value leaves the field as it was";
}

TEST(TypeRegistryTest, MethodsWithParametersAndDefaults) {
  const TypeInfo* type = TypeRegistry::Global().TypeOf<Derived>();
  const MethodInfo* setLevel = type->FindMethod("SetLevel");
  ASSERT_NE(setLevel, nullptr);
  // Must stop the test on failure, since the lines below index the three parameters.
  ASSERT_EQ(setLevel->params.size(), 3u);
  EXPECT_EQ(setLevel->params[0].name, "pLevel");
  EXPECT_EQ(setLevel->params[0].typeName, "int");
  // No default means that the argument is required; an empty argument list is refused for this
  // reason below.
  EXPECT_FALSE(setLevel->params[0].defaultValue.has_value());
  EXPECT_EQ(setLevel->params[1].typeName, "string");
  EXPECT_EQ(setLevel->params[1].defaultValue, Json("lvl"));
  EXPECT_EQ(setLevel->params[2].defaultValue, Json(false));
  EXPECT_EQ(setLevel->returnType, "string");
  EXPECT_EQ(setLevel->FindAnnotation("Command")->args["description"], "Jump to a level.");

  Derived d;
  // One argument is enough: the other two come from the defaults, which gives "lvl" and 3 without
  // the "!".
  EXPECT_EQ(setLevel->Invoke(d, {Json(3)}), Json("lvl:3"));
  EXPECT_EQ(setLevel->Invoke(d, {Json(4), Json("x"), Json(true)}), Json("x:4!"));
  EXPECT_EQ(d.calls, 2);
  EXPECT_EQ(type->FindMethod("Twice")->Invoke(d, {Json(21)}), Json(42)) << "inherited method";
  // A method that returns nothing gives a JSON null. It also sets `calls` back to 0, the starting
  // point for the check at the end.
  EXPECT_EQ(type->FindMethod("Reset")->Invoke(d, {}), Json(nullptr));
  EXPECT_EQ(d.calls, 0);

  // In turn: no value for the required parameter, a level that is not whole, a number where a text
  // belongs, and one argument too many. The messages name the method or the parameter concerned.
  const struct {
    std::vector<Json> args;
    const char* message;
  } bad[] = {
      {{}, "parameter 'pLevel': missing argument"},
      {{Json(1.5)}, "SetLevel.pLevel: expected"},
      {{Json(1), Json(2)}, "SetLevel.pName: expected a text"},
      {{Json(1), Json("a"), Json(true), Json(0)}, "takes 3 arguments, 4 given"},
  };
  for (const auto& c : bad) {
    try {
      setLevel->Invoke(d, c.args);
      // Unlike FAIL, this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Arguments are checked before the method is entered. In the third case the first argument was
  // fine, and still nothing ran.
  EXPECT_EQ(d.calls, 0) << "refused calls do not run";
}

TEST(TypeRegistryTest, PrivateAndInheritedMethodsAreListed) {
  const TypeInfo* type = TypeRegistry::Global().TypeOf<Derived>();
  std::vector<std::string> names;
  for (const MethodInfo* m : type->AllMethods())
    names.push_back(m->name + (m->isPublic ? "" : " (private)"));
  // Like fields, methods come own first in registration order and then inherited, with private
  // ones among them.
  EXPECT_EQ(names, (std::vector<std::string>{"SetLevel", "Reset", "Poke (private)", "Twice"}));
  Derived d;
  // Invoked although it is private. `_secret` starts at 7 in a new object, so one call makes it 8.
  type->FindMethod("Poke")->Invoke(d, {});
  EXPECT_EQ(type->FindField("_secret")->Read(d), Json(8));
}

}  // namespace
}  // namespace platform
