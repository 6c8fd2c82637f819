/*
 * Carries an asynchronous spawn from the caller's arguments to one private request function. The
 * typed overloads, whose bodies are here, pack where the copy goes into a Placement and what to do
 * with it into a Completion, and pass both to request(). Typed() hides T behind two std::function
 * objects, so request() and complete() need no template parameter. The facade keeps no state: it
 * adds default arguments and forwards, and its asset reference forms first swap the reference for
 * its runtime key. The spawned object reaches the caller through the callback; the returned
 * awaitable only tells when the request is done.
 */
#pragma once
// Asynchronous spawning: the content service loads a template by its
// address key (or an asset reference's runtime key) and makes a copy under
// the inactive root; the copy is then treated like a synchronous spawn
// (deactivated, placed, its automatic components driven) and handed to a
// completion callback. A pending tracked request counts as one job of the
// resource manager. Copies carry `OpalAutoReleaseInstance`, which gives the
// content service's hold on the template back when they are destroyed.
//
//   COpalAutoAsyncCore::InstantiateAsync / InstantiateAsyncT   the core
//   OpalAutoAsync::SpawnAsync / SpawnAsyncT / Spawn / SpawnT    the facade
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/opal_async.h"
#include "platform/content/asset_reference.h"
#include "platform/content/content_service.h"

// Releases its object as a content instance when the object is destroyed.
class OpalAutoReleaseInstance final : public platform::Component {
 public:
  void OnDestroy() override;
};

// Has no data members of its own: what one spawn needs travels in its Placement and Completion, so
// overlapping requests share nothing through this class.
class COpalAutoAsyncCore {
 public:
  using ObjectDone = VoidDelegate<platform::GameObject*>;

  // The awaitable of a pending request: done when the request is.
  class AsyncSpawn_t final : public IOpalAsync {
   public:
    explicit AsyncSpawn_t(platform::LoadHandle request) : m_opHandle(request) {}
    bool IsDone() const override;
    // True while the request is pending, so a loop that steps the awaitable keeps going until
    // IsDone() turns true.
    bool MoveNext() override { return !IsDone(); }
    // Does nothing: the awaitable only watches a handle and cannot start the request again.
    void Reset() override {}

   private:
    platform::LoadHandle m_opHandle;
  };

  // No defaults at this level: callback, scene object and tracking must all be passed. The facade
  // below supplies the usual values.
  static IOpalAsyncPtr InstantiateAsync(const std::string& key, ObjectDone onCompleted,
                                        const platform::GameObject* inScene, bool tracking);
  static IOpalAsyncPtr InstantiateAsync(const std::string& key, const glm::vec3& position, const glm::quat& rotation,
                                        ObjectDone onCompleted, const platform::GameObject* inScene, bool tracking);
  static IOpalAsyncPtr InstantiateAsync(const std::string& key, platform::GameObject& parent, bool inWorldSpace,
                                        ObjectDone onCompleted, bool tracking);
  static IOpalAsyncPtr InstantiateAsync(const std::string& key, const glm::vec3& position, const glm::quat& rotation,
                                        platform::GameObject& parent, ObjectDone onCompleted, bool tracking);

  // The typed forms differ only in the Placement they build and in the argument text, which is
  // there for the error message when the copy has no T.
  template <class T>
  static IOpalAsyncPtr InstantiateAsyncT(const std::string& key, VoidDelegate<T*> onCompleted,
                                         const platform::GameObject* inScene, bool tracking) {
    return request(key, Placement::InScene(inScene), Typed<T>(std::move(onCompleted), key), tracking);
  }
  template <class T>
  static IOpalAsyncPtr InstantiateAsyncT(const std::string& key, const glm::vec3& position, const glm::quat& rotation,
                                         VoidDelegate<T*> onCompleted, const platform::GameObject* inScene,
                                         bool tracking) {
    return request(key, Placement::InScene(inScene, position, rotation),
                   Typed<T>(std::move(onCompleted), key + "," + Text(position) + "," + Text(rotation)), tracking);
  }
  template <class T>
  static IOpalAsyncPtr InstantiateAsyncT(const std::string& key, platform::GameObject& parent, bool inWorldSpace,
                                         VoidDelegate<T*> onCompleted, bool tracking) {
    // Key "door" under a parent named "Hall" with inWorldSpace false gives the argument text
    // "door,Hall,False".
    return request(key, Placement::Under(parent, inWorldSpace),
                   Typed<T>(std::move(onCompleted), key + "," + parent.Name() + "," + (inWorldSpace ? "True" : "False")),
                   tracking);
  }
  template <class T>
  static IOpalAsyncPtr InstantiateAsyncT(const std::string& key, const glm::vec3& position, const glm::quat& rotation,
                                         platform::GameObject& parent, VoidDelegate<T*> onCompleted, bool tracking) {
    // The text follows the parameter order: key, position, rotation, parent name. The parent's
    // name is read now, during the call, so the message does not depend on the parent still
    // existing when the load ends.
    return request(key, Placement::Under(parent, position, rotation),
                   Typed<T>(std::move(onCompleted),
                            key + "," + Text(position) + "," + Text(rotation) + "," + parent.Name()),
                   tracking);
  }

  static std::string Text(const glm::vec3& v);
  static std::string Text(const glm::quat& q);

 private:
  // Where the copy goes, kept until the load ends. The objects are held by Ref rather than by
  // plain pointer because either may be destroyed while the request is pending.
  struct Placement {
    bool inSceneForm = true;
    platform::Ref<platform::GameObject> inScene;
    platform::Ref<platform::GameObject> parent;
    bool worldStays = false;
    // Needed as a separate flag: a zero position and an identity rotation are valid poses, so the
    // default values below cannot stand for "no pose given".
    bool hasPose = false;
    glm::vec3 position{0.0f};
    // glm's four-value constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    static Placement InScene(const platform::GameObject* inScene);
    static Placement InScene(const platform::GameObject* inScene, const glm::vec3& position, const glm::quat& rotation);
    static Placement Under(platform::GameObject& parent, bool inWorldSpace);
    static Placement Under(platform::GameObject& parent, const glm::vec3& position, const glm::quat& rotation);
  };
  // What the completion hands over: the copy, or its T (none when it has
  // none: the copy is then released and the error logged).
  struct Completion {
    std::function<bool(platform::GameObject&)> accept;  // false: refuse the copy
    std::function<void(platform::GameObject*)> done;
  };

  // The only place of the completion path that knows T. Both lambdas own copies of what they use,
  // since they can run long after the caller's arguments have gone.
  template <class T>
  static Completion Typed(VoidDelegate<T*> onCompleted, std::string args) {
    Completion c;
    c.accept = [args](platform::GameObject& copy) {
      // Only tests for T and does not keep the pointer; the done step looks it up again, so no
      // component pointer is held between the two calls.
      if (copy.GetComponent<T>() != nullptr) return true;
      RejectTyped(platform::TypeName<T>(), args);
      return false;
    };
    c.done = [onCompleted](platform::GameObject* copy) {
      // An empty callback is skipped, which is what makes the facade's nullptr default work. A
      // null copy is passed on as a null T, so callbacks have to expect null.
      if (onCompleted) onCompleted(copy != nullptr ? copy->GetComponent<T>() : nullptr);
    };
    return c;
  }
  static Completion Untyped(ObjectDone onCompleted);
  static void RejectTyped(const std::string& typeName, const std::string& args);

  // Takes placement and completion by value, so the request can keep them after the caller has
  // returned.
  static IOpalAsyncPtr request(const std::string& key, Placement placement, Completion completion, bool tracking);
  // The control comes as a Ref because its scene may be unloaded between the request and its
  // completion.
  static void complete(platform::LoadHandle request, const Placement& placement,
                       const platform::Ref<OpalAutoControlCore>& autoCtrl, const Completion& completion);
};

// The facade's asynchronous members: every form by address key and by
// asset reference (its runtime key).
class OpalAutoAsync {
 public:
  using ObjectDone = COpalAutoAsyncCore::ObjectDone;

  // With only a key given, the spawn is tracked, names no scene object and reports to nobody.
  static IOpalAsyncPtr SpawnAsync(const std::string& originKey, ObjectDone onCompleted = nullptr,
                                  const platform::GameObject* inScene = nullptr, bool tracking = true) {
    return COpalAutoAsyncCore::InstantiateAsync(originKey, std::move(onCompleted), inScene, tracking);
  }
  static IOpalAsyncPtr SpawnAsync(const std::string& originKey, const glm::vec3& position, const glm::quat& rotation,
                                  ObjectDone onCompleted = nullptr, const platform::GameObject* inScene = nullptr,
                                  bool tracking = true) {
    return COpalAutoAsyncCore::InstantiateAsync(originKey, position, rotation, std::move(onCompleted), inScene, tracking);
  }
  // inWorldSpace comes before the callback here, so a caller who wants a callback has to state it
  // even when false is meant.
  static IOpalAsyncPtr SpawnAsync(const std::string& originKey, platform::GameObject& parent, bool inWorldSpace = false,
                                  ObjectDone onCompleted = nullptr, bool tracking = true) {
    return COpalAutoAsyncCore::InstantiateAsync(originKey, parent, inWorldSpace, std::move(onCompleted), tracking);
  }
  static IOpalAsyncPtr SpawnAsync(const std::string& originKey, const glm::vec3& position, const glm::quat& rotation,
                                  platform::GameObject& parent, ObjectDone onCompleted = nullptr, bool tracking = true) {
    return COpalAutoAsyncCore::InstantiateAsync(originKey, position, rotation, parent, std::move(onCompleted), tracking);
  }
  // The remaining arguments choose the overload, exactly as if the key had been passed. A braced
  // list such as {0, 0, 0} cannot be deduced by the parameter pack, so pass a built glm::vec3 or
  // glm::quat.
  template <class... A>
  static IOpalAsyncPtr SpawnAsync(const platform::AssetReference& originRef, A&&... args) {
    return SpawnAsync(originRef.RuntimeKey(), std::forward<A>(args)...);
  }

  template <class T>
  static IOpalAsyncPtr SpawnAsyncT(const std::string& originKey, VoidDelegate<T*> onCompleted = nullptr,
                                   const platform::GameObject* inScene = nullptr, bool tracking = true) {
    return COpalAutoAsyncCore::InstantiateAsyncT<T>(originKey, std::move(onCompleted), inScene, tracking);
  }
  template <class T>
  static IOpalAsyncPtr SpawnAsyncT(const std::string& originKey, const glm::vec3& position, const glm::quat& rotation,
                                   VoidDelegate<T*> onCompleted = nullptr,
                                   const platform::GameObject* inScene = nullptr, bool tracking = true) {
    return COpalAutoAsyncCore::InstantiateAsyncT<T>(originKey, position, rotation, std::move(onCompleted), inScene,
                                                    tracking);
  }
  template <class T>
  static IOpalAsyncPtr SpawnAsyncT(const std::string& originKey, platform::GameObject& parent, bool inWorldSpace = false,
                                   VoidDelegate<T*> onCompleted = nullptr, bool tracking = true) {
    return COpalAutoAsyncCore::InstantiateAsyncT<T>(originKey, parent, inWorldSpace, std::move(onCompleted), tracking);
  }
  template <class T>
  static IOpalAsyncPtr SpawnAsyncT(const std::string& originKey, const glm::vec3& position, const glm::quat& rotation,
                                   platform::GameObject& parent, VoidDelegate<T*> onCompleted = nullptr,
                                   bool tracking = true) {
    return COpalAutoAsyncCore::InstantiateAsyncT<T>(originKey, position, rotation, parent, std::move(onCompleted),
                                                    tracking);
  }
  // T has to be written out by the caller, and it is named again in the inner call because nothing
  // there could deduce it from a lambda or an omitted callback.
  template <class T, class... A>
  static IOpalAsyncPtr SpawnAsyncT(const platform::AssetReference& originRef, A&&... args) {
    return SpawnAsyncT<T>(originRef.RuntimeKey(), std::forward<A>(args)...);
  }

  // The same without the awaitable.
  template <class... A>
  static void Spawn(const std::string& originKey, A&&... args) {
    // The awaitable is dropped, so the callback is the caller's only way to learn of the result.
    SpawnAsync(originKey, std::forward<A>(args)...);
  }
  template <class T, class... A>
  static void SpawnT(const std::string& originKey, A&&... args) {
    SpawnAsyncT<T>(originKey, std::forward<A>(args)...);
  }
};

// Destroys a copy: a content instance is released (its template load goes
// with it), any other object is destroyed through the engine.
void AutoDestroyInstance(platform::GameObject& object);
// Destroys the whole object that carries the component, not just the component.
inline void AutoDestroyInstance(platform::Component& component) { AutoDestroyInstance(component.GetGameObject()); }
