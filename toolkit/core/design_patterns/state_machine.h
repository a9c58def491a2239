// A small state machine for behaviours on one scene object: the machine, StateMachineHost<M>,
// holds the state behaviours of its object, of which one (or none) is current, and forwards its
// per-frame, physics-step and after-update calls to the current state only.
//
//   class Door : public StateMachineHost<Door> { ... };
//   class DoorOpen : public State<Door> {
//     void StartState() override { State::StartState(); ... }
//   };
//
// The machine registers every State<M> on its object when it is created (its Awake; a subclass
// that overrides Awake calls StateMachineHost<M>::Awake() first). States are components of the
// object and owned by it; the machine keeps weak references, so a destroyed state simply drops
// out. Main thread only.
#pragma once

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

namespace VantoraTools::Core::DesignPatterns {

template <class M>
class State;

template <class M>
class StateMachineHost : public platform::Behaviour {
 public:
  using StateType = DesignPatterns::State<M>;

  // The registered states in order of registration (entries read empty once destroyed).
  const std::vector<platform::Handle<StateType>>& States() const { return states; }
  // The current state, or null.
  StateType* State() const { return state.get(); }

  // Appends the state and tells it its machine.
  void AddState(StateType* _state) {
    if (!_state) return;
    states.emplace_back(_state);
    _state->InitializeState(static_cast<M*>(this));
  }
  // Removes the first occurrence; the current state stays current even if it is this one.
  void RemoveState(StateType* _state) {
    auto it = std::find(states.begin(), states.end(), _state);
    if (it != states.end()) states.erase(it);
  }
  // The first registered state whose exact class is `_type` (a subclass does not match).
  StateType* GetState(std::type_index _type) const {
    for (const auto& s : states)
      if (StateType* live = s.get(); live && std::type_index(typeid(*live)) == _type) return live;
    return nullptr;
  }
  template <class S>
  S* GetState() const {
    return static_cast<S*>(GetState(typeid(S)));
  }

  // Switches to the first registered state of class `_type`; nothing changes when there is none.
  void SwitchToState(std::type_index _type) {
    if (StateType* found = GetState(_type)) SwitchToState(found);
  }
  template <class S>
  void SwitchToState() {
    SwitchToState(std::type_index(typeid(S)));
  }
  // Ends the current state and starts `_state` (null: no current state). Switching to the
  // current state does nothing.
  void SwitchToState(StateType* _state = nullptr) {
    if (state.get() == _state) return;
    if (StateType* current = state.get()) current->EndState();
    state = _state;
    if (_state) _state->StartState();
  }

 protected:
  StateMachineHost() = default;

  // Creation step: registers the states on this object, in component order.
  void Awake() override {
    std::vector<StateType*> found;
    gameObject().GetComponents(found);
    for (StateType* s : found) AddState(s);
  }
  void Update() override {
    if (StateType* current = state.get()) current->UpdateState();
  }
  void FixedUpdate() override {
    if (StateType* current = state.get()) current->FixedUpdateState();
  }
  void LateUpdate() override {
    if (StateType* current = state.get()) current->LateUpdateState();
  }

 private:
  std::vector<platform::Handle<StateType>> states;
  platform::Handle<StateType> state;
};

template <class M>
class State : public platform::Behaviour {
 public:
  // The machine that registered this state, or null.
  M* Context() const { return context.get(); }
  // True while this state is the current one.
  bool Activate() const { return activate; }

  // Makes this state the current one of its machine.
  void EnableState() {
    if (M* machine = ContextOrComplain("EnableState")) machine->SwitchToState(this);
  }
  // Leaves its machine without a current state.
  void DisableState() {
    if (M* machine = ContextOrComplain("DisableState"))
      machine->SwitchToState(static_cast<State*>(nullptr));
  }

  // Overrides call these base versions so that Activate() stays right.
  virtual void InitializeState(M* _stateMachine) { context = _stateMachine; }
  virtual void StartState() { activate = true; }
  virtual void UpdateState() {}
  virtual void FixedUpdateState() {}
  virtual void LateUpdateState() {}
  virtual void EndState() { activate = false; }

 protected:
  State() = default;

  platform::Handle<M> context;
  bool activate = false;

 private:
  M* ContextOrComplain(const char* operation) {
    M* machine = context.get();
    if (!machine)
      platform::Log::Error("State: " + std::string(operation) + " on '" + gameObject().name() +
                           "' needs a state machine; this state was never added to one");
    return machine;
  }
};

}  // namespace VantoraTools::Core::DesignPatterns
