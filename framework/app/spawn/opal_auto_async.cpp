/*
 * Makes copies of content by key and places them in a scene or under a parent once they have
 * loaded. Each public overload packs its arguments into a Placement and a Completion and hands
 * them to request, which creates the copy under an inactive root. When the load is over, at once
 * or later, complete checks the copy, places it while it is inactive, marks it for release and
 * passes it to procAutoSpawn. Every way out of complete reports through the completion's `done`,
 * with null on failure.
 */
#include "framework/app/spawn/opal_auto_async.h"

#include <cstdio>

#include "framework/app/resources/opal_res.h"
#include "platform/text/format.h"

namespace {

platform::ContentService* Service() { return platform::ContentService::Current(); }

std::string Fixed(float v) {
  // Two decimals, so 1.5 becomes "1.50". snprintf cuts off what does not fit: 1e35 needs 39
  // characters, and 31 of them are kept.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

}  // namespace

// Gives the copy back to the content service when its object is destroyed, so plain destruction
// releases it too.
void OpalAutoReleaseInstance::OnDestroy() {
  if (platform::ContentService* s = Service()) s->ReleaseInstance(GetGameObject());
}

void AutoDestroyInstance(platform::GameObject& object) {
  platform::ContentService* s = Service();
  // The service is asked first. Only when there is none, or it does not accept the object as its
  // instance, is the object destroyed directly.
  if (s != nullptr && s->ReleaseInstance(object)) return;
  platform::World::Current()->Destroy(object);
}

bool COpalAutoAsyncCore::AsyncSpawn_t::IsDone() const {
  const platform::ContentService* s = Service();
  // Without a service nothing can finish the load, so it counts as done and a waiting routine does
  // not hang.
  return s == nullptr || s->IsDone(m_opHandle);
}

std::string COpalAutoAsyncCore::Text(const glm::vec3& v) {
  return "(" + Fixed(v.x) + ", " + Fixed(v.y) + ", " + Fixed(v.z) + ")";
}

std::string COpalAutoAsyncCore::Text(const glm::quat& q) {
  // Printed as x, y, z, w, whereas the glm::quat constructor takes w first by default.
  return "(" + Fixed(q.x) + ", " + Fixed(q.y) + ", " + Fixed(q.z) + ", " + Fixed(q.w) + ")";
}

void COpalAutoAsyncCore::RejectTyped(const std::string& typeName, const std::string& args) {
  OpalLog::Error("[Opal] " + COpalAutoCore::kTypeName + ".instantiateAsyncT<" + typeName + ">(" + args +
                 "): Reject, Not found component");
}

COpalAutoAsyncCore::Placement COpalAutoAsyncCore::Placement::InScene(const platform::GameObject* inScene) {
  Placement p;
  // The cast only lets the pointer fit the field. The object serves to find the auto control in
  // request; complete does not parent the copy to it.
  p.inScene = const_cast<platform::GameObject*>(inScene);
  return p;
}

COpalAutoAsyncCore::Placement COpalAutoAsyncCore::Placement::InScene(const platform::GameObject* inScene,
                                                                     const glm::vec3& position,
                                                                     const glm::quat& rotation) {
  Placement p = InScene(inScene);
  p.hasPose = true;
  p.position = position;
  p.rotation = rotation;
  return p;
}

COpalAutoAsyncCore::Placement COpalAutoAsyncCore::Placement::Under(platform::GameObject& parent, bool inWorldSpace) {
  Placement p;
  // complete chooses between moving to a scene and reparenting by this flag, not by whether a
  // parent is set, so a parent that has gone is noticed.
  p.inSceneForm = false;
  p.parent = &parent;
  p.worldStays = inWorldSpace;
  return p;
}

COpalAutoAsyncCore::Placement COpalAutoAsyncCore::Placement::Under(platform::GameObject& parent,
                                                                   const glm::vec3& position,
                                                                   const glm::quat& rotation) {
  // `true` keeps the copy's world placement when it is reparented, so the given pose is not read
  // as relative to the parent.
  Placement p = Under(parent, true);
  p.hasPose = true;
  p.position = position;
  p.rotation = rotation;
  return p;
}

// Accepts any copy and wraps the callback, so that request and complete can call `done` without
// testing for an empty one.
COpalAutoAsyncCore::Completion COpalAutoAsyncCore::Untyped(ObjectDone onCompleted) {
  Completion c;
  c.accept = [](platform::GameObject&) { return true; };
  c.done = [onCompleted](platform::GameObject* copy) {
    if (onCompleted) onCompleted(copy);
  };
  return c;
}

IOpalAsyncPtr COpalAutoAsyncCore::InstantiateAsync(const std::string& key, ObjectDone onCompleted,
                                                   const platform::GameObject* inScene, bool tracking) {
  return request(key, Placement::InScene(inScene), Untyped(std::move(onCompleted)), tracking);
}

IOpalAsyncPtr COpalAutoAsyncCore::InstantiateAsync(const std::string& key, const glm::vec3& position,
                                                   const glm::quat& rotation, ObjectDone onCompleted,
                                                   const platform::GameObject* inScene, bool tracking) {
  return request(key, Placement::InScene(inScene, position, rotation), Untyped(std::move(onCompleted)), tracking);
}

IOpalAsyncPtr COpalAutoAsyncCore::InstantiateAsync(const std::string& key, platform::GameObject& parent,
                                                   bool inWorldSpace, ObjectDone onCompleted, bool tracking) {
  return request(key, Placement::Under(parent, inWorldSpace), Untyped(std::move(onCompleted)), tracking);
}

IOpalAsyncPtr COpalAutoAsyncCore::InstantiateAsync(const std::string& key, const glm::vec3& position,
                                                   const glm::quat& rotation, platform::GameObject& parent,
                                                   ObjectDone onCompleted, bool tracking) {
  return request(key, Placement::Under(parent, position, rotation), Untyped(std::move(onCompleted)), tracking);
}

// The single entry behind the overloads. Parent and control are kept as references that are looked
// up again in complete, since either may go while the load runs.
IOpalAsyncPtr COpalAutoAsyncCore::request(const std::string& key, Placement placement, Completion completion,
                                          bool tracking) {
  platform::ContentService* s = Service();
  COpalAutoCore& core = COpalAutoCore::Inst();
  platform::GameObject* root = core.InactiveRoot();
  if (s == nullptr || root == nullptr) {
    OpalLog::Error("[Opal] " + COpalAutoCore::kTypeName + ".InstantiateAsync(" + key + "): Reject, not initialized");
    // The callback hears of the refusal before the caller gets the return value.
    completion.done(nullptr);
    return OpalAsync::Break();
  }
  // The control is the one of the moment the request is made.
  const platform::Ref<OpalAutoControlCore> autoCtrl =
      core.findAutoControl(placement.inSceneForm ? placement.inScene.Get() : placement.parent.Get());
  platform::InstantiateParams params{.parent = root};
  if (placement.hasPose) {
    params.position = placement.position;
    params.rotation = placement.rotation;
  }
  // Made inside the inactive root, the copy cannot wake before it is placed.
  const platform::LoadHandle op = s->Instantiate(key, std::move(params));
  // A load that is already over is completed here, so the callback runs before this function
  // returns and tracking is not switched on.
  if (s->IsDone(op)) {
    complete(op, placement, autoCtrl, completion);
    return OpalAsync::Break();
  }
  if (tracking) OpalRes::__TrackON_();
  // Everything is captured by value, because the locals are gone when the load ends. The captured
  // `tracking` makes each switch-on meet its switch-off.
  s->OnCompleted(op, [placement, autoCtrl, completion, tracking](platform::LoadHandle finished) {
    if (tracking) OpalRes::__TrackOFF_();
    complete(finished, placement, autoCtrl, completion);
  });
  return std::make_shared<AsyncSpawn_t>(op);
}

void COpalAutoAsyncCore::complete(platform::LoadHandle request, const Placement& placement,
                                  const platform::Ref<OpalAutoControlCore>& autoCtrl, const Completion& completion) {
  platform::ContentService* s = Service();
  platform::GameObject* obj = s != nullptr ? s->Instance(request) : nullptr;
  if (obj == nullptr) return completion.done(nullptr);
  // A copy that is turned down is released before it has been placed or activated.
  if (!completion.accept(*obj)) {
    s->ReleaseInstance(request);
    return completion.done(nullptr);
  }
  platform::World& world = *platform::World::Current();
  // The copy's own flag is remembered, as the inactive root hides it in the hierarchy.
  // procAutoSpawn receives it once the copy is in place.
  const bool activated = obj->ActiveSelf();
  // Must precede the reparenting: once out of the inactive root, an active copy would wake before
  // it is set up.
  world.SetActive(*obj, false);
  OpalAutoControlCore* ctrl = autoCtrl.Get();
  if (placement.inSceneForm) {
    world.SetParent(*obj, nullptr, true);
    // The copy goes to the control's scene, or to the active scene if there was no control or it
    // has gone.
    world.MoveToScene(*obj, ctrl != nullptr ? ctrl->GetGameObject().Scene() : world.ActiveScene());
  } else if (platform::GameObject* parent = placement.parent.Get()) {
    world.SetParent(*obj, parent, placement.worldStays);
  } else {
    // The parent went while the template loaded: the copy has nowhere to go.
    OpalLog::Error("[Opal] " + COpalAutoCore::kTypeName + ".InstantiateAsync(" + obj->Name() +
                   "): Reject, the parent is gone");
    s->ReleaseInstance(request);
    return completion.done(nullptr);
  }
  // Added only after the last way out that fails, as those release the copy through the request
  // instead.
  platform::Component& marker = world.AddComponent<OpalAutoReleaseInstance>(*obj);
  marker.SetHideFlags(platform::NotEditable);
  // Spawning may run code that destroys the copy. The reference then gives null, and `done` does
  // not receive a dangling pointer.
  const platform::Ref<platform::GameObject> copy(obj);
  COpalAutoCore::Inst().procAutoSpawn(ctrl, *obj, activated);
  completion.done(copy.Get());
}
