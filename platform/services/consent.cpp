/*
 * Keeps the consent answers in one process-wide state, which the setters fill and the update, load
 * and show calls read. Those three calls pass their callbacks to AnswerNextFrame, so callers must
 * not expect a result when the call returns. A chosen error is used up by one call, while the
 * status and the status after dismissal stay until they are set again or reset.
 */
#include "platform/services/consent.h"

#include "platform/services/service_answers.h"

namespace platform {
namespace {

struct ConsentState {
  ConsentStatus status = ConsentStatus::NotRequired;
  bool formAvailable = false;
  std::optional<FormError> nextUpdateError, nextLoadError, dismissError;
  ConsentStatus afterDismissal = ConsentStatus::Obtained;
  int formsShown = 0;
};

ConsentState& State() {
  static ConsentState state;
  return state;
}

std::optional<FormError> Take(std::optional<FormError>& slot) {
  // Moving out of an optional leaves it engaged with a moved-from value, so the reset is what
  // makes an error fire only once.
  std::optional<FormError> out = std::move(slot);
  slot.reset();
  return out;
}

}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters&, std::function<void(const FormError*)> answer) {
  // Taken at the call, so an error set after this waits for the next Update.
  const std::optional<FormError> error = Take(State().nextUpdateError);
  services_detail::AnswerNextFrame([error, answer = std::move(answer)] {
    // The pointer refers to the closure's own copy and must not be kept after the callback.
    if (answer) answer(error ? &*error : nullptr);
  });
}

bool ConsentInformation::IsConsentFormAvailable() { return State().formAvailable; }
ConsentStatus ConsentInformation::Status() { return State().status; }
void ConsentInformation::SetLocal(ConsentStatus status, bool formAvailable) {
  State().status = status;
  State().formAvailable = formAvailable;
}
void ConsentInformation::FailNextUpdate(FormError error) { State().nextUpdateError = std::move(error); }
void ConsentInformation::FailNextFormLoad(FormError error) { State().nextLoadError = std::move(error); }
void ConsentInformation::SetDismissal(ConsentStatus after, std::optional<FormError> error) {
  State().afterDismissal = after;
  State().dismissError = std::move(error);
}
int ConsentInformation::FormsShown() { return State().formsShown; }
void ConsentInformation::Reset() { State() = ConsentState{}; }

void ConsentForm::Load(std::function<void(std::shared_ptr<ConsentForm>, const FormError*)> answer) {
  const std::optional<FormError> error = Take(State().nextLoadError);
  services_detail::AnswerNextFrame([error, answer = std::move(answer)] {
    if (!answer) return;
    if (error) {
      answer(nullptr, &*error);
      return;
    }
    answer(std::make_shared<ConsentForm>(), nullptr);
  });
}

void ConsentForm::Show(std::function<void(const FormError*)> onDismissed) {
  ++State().formsShown;
  services_detail::AnswerNextFrame([onDismissed = std::move(onDismissed)] {
    // Read at dismissal, unlike the load error, so SetDismissal still counts after Show. An error
    // leaves the status as it was; otherwise the status changes before the callback, which can
    // already read it.
    const std::optional<FormError> error = Take(State().dismissError);
    if (!error) State().status = State().afterDismissal;
    if (onDismissed) onDismissed(error ? &*error : nullptr);
  });
}

}  // namespace platform
