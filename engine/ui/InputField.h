#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
template <typename T>
class TypeBuilder;

// A single-line text entry. Tapping it focuses it; while focused, keyboard text (the input's
// TextEntry, fed by the window or the input script) is appended, backspace removes the last
// character and return ends the edit, as does a tap elsewhere. `textComponent` shows the text,
// `placeholder` is enabled only while the text is empty. onValueChanged runs on every change of
// the text, onEndEdit when focus is lost.
class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // [characters] 0: no limit.
    int characterLimit = 0;
    EventList1<std::string> onValueChanged;
    EventList1<std::string> onEndEdit;

    const std::string& text() const { return m_text; }
    // Cuts to the character limit; notifies when the text changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();
    // The focused field's share of this frame's keyboard entry; the UISystem calls it.
    void ApplyTextEntry(const std::string& typed, int backspaces, bool submitted);

    void OnPointerClick(const PointerEvent& event) override;

    static void Reflect(TypeBuilder<InputField>& type);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::string Limited(const std::string& text) const;
    void ShowText();

    std::string m_text;
};

}  // namespace engine
