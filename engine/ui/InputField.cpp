/*
 * Keeps an editable UTF-8 string and mirrors it into a text component and a placeholder. Edits go
 * through SetText, which cuts them to the limit and notifies, and end in ShowText. Focus is not
 * stored here: the UISystem holds the one focused field, and this class only asks for it or gives
 * it up.
 */
#include "engine/ui/InputField.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Drops the last UTF-8 character, not the last byte.
void PopCharacter(std::string& text) {
    while (!text.empty() && IsContinuationByte(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
}

}  // namespace

// Counts lead bytes and cuts before the first one over the limit, so no character is split. With
// limit 2, "aéb" (four bytes) stops at index 3 and gives "aé".
std::string InputField::Limited(const std::string& text) const {
    if (characterLimit <= 0) return text;
    int characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (++characters > characterLimit) return text.substr(0, i);
    }
    return text;
}

void InputField::SetText(const std::string& text) {
    std::string previous = m_text;
    SetTextWithoutNotify(text);
    // Compared after the cut, so typing into a full field raises no event.
    if (m_text != previous) onValueChanged.Invoke(m_text);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    m_text = Limited(text);
    ShowText();
}

bool InputField::isFocused() const {
    return runtime().ui().focusedField() == this;
}

void InputField::ActivateInputField() {
    if (IsInteractable() && isActiveAndEnabled()) runtime().ui().SetFocus(this);
}

// The check keeps a field that is being disabled from taking the focus away from another one.
void InputField::DeactivateInputField() {
    if (isFocused()) runtime().ui().SetFocus(nullptr);
}

void InputField::ApplyTextEntry(const std::string& typed, int backspaces, bool submitted) {
    std::string edited = m_text;
    // Backspaces apply to the text from before this entry, then the typed part is added: "abc"
    // with one backspace and "d" becomes "abd", with a single notification.
    for (int i = 0; i < backspaces; ++i) PopCharacter(edited);
    edited += typed;
    SetText(edited);
    if (submitted) DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEvent&) {
    ActivateInputField();
}

void InputField::ShowText() {
    if (Text* shown = textComponent.get()) shown->text = m_text;
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(m_text.empty());
}

void InputField::Awake() {
    SetTextWithoutNotify(m_text);
}

// Refreshed each time, so a text written straight to textComponent is replaced by m_text here.
void InputField::LateUpdate() {
    Selectable::LateUpdate();
    ShowText();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Reflect(TypeBuilder<InputField>& type) {
    type.Name("InputField");
    ReflectSelectable(type);
    type.Field("text", &InputField::m_text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("SetText", &InputField::SetText, "text")
        .Method("ActivateInputField", &InputField::ActivateInputField);
}

}  // namespace engine
