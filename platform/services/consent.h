#pragma once
// The ads service's consent step: consent information (whether consent is
// required, given, or not needed where the player lives) and the consent
// form. The local service answers with the status the run is given, and a
// shown form is dismissed one frame later with consent given, unless the
// run chooses an error. Answers come on the main thread in the input phase.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct FormError {
  int code = 0;
  std::string message;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

class ConsentInformation {
 public:
  static void Update(const ConsentRequestParameters& parameters, std::function<void(const FormError*)> answer);
  static bool IsConsentFormAvailable();
  static ConsentStatus Status();

  // The local answers.
  static void SetLocal(ConsentStatus status, bool formAvailable);
  static void FailNextUpdate(FormError error);
  static void FailNextFormLoad(FormError error);
  // What dismissing the form leaves (Obtained unless chosen otherwise),
  // or an error the dismissal reports.
  static void SetDismissal(ConsentStatus after, std::optional<FormError> error = std::nullopt);
  static int FormsShown();
  static void Reset();
};

class ConsentForm {
 public:
  static void Load(std::function<void(std::shared_ptr<ConsentForm>, const FormError*)> answer);
  void Show(std::function<void(const FormError*)> onDismissed);
};

}  // namespace platform
