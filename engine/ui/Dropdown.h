#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
template <typename T>
class TypeBuilder;

// A choice among `options`. Tapping it opens a list of the options below it, on top of the
// rest of its canvas ("Dropdown List", items "Item 0", "Item 1", …), with a full-canvas blocker
// behind it ("Dropdown Blocker"); tapping an item chooses it, tapping anywhere else closes the
// list. The caption text shows the chosen option. onValueChanged runs with the new index
// whenever the value changes, from the list or from code.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    EventList1<int> onValueChanged;
    // [canvas units] height of a row of the open list; 0: the dropdown's own height.
    float itemHeight = 0.0f;
    Color listColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Index into options, clamped to the list (0 when it is empty).
    int value() const { return Constrain(m_value); }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void AddOptions(const std::vector<std::string>& added);
    void ClearOptions();
    // Sets the caption to the chosen option.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isShown() const { return static_cast<bool>(m_list); }
    // Called by the open list: an item (index >= 0) or the blocker (-1) was tapped.
    void OnListTapped(int index);

    void OnPointerClick(const PointerEvent& event) override;

    static void Reflect(TypeBuilder<Dropdown>& type);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int Constrain(int value) const;
    Object& MakeListObject(const char* name, Object& canvasObject);
    void MakeItem(Object& list, int index, float height);

    int m_value = 0;
    Ref<Object> m_list;
    Ref<Object> m_blocker;
};

}  // namespace engine
