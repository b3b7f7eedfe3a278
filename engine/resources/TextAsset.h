#pragma once

#include <string>

#include "engine/resources/Asset.h"

namespace engine {

// A .txt resource: the file's bytes as they are.
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text) : m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace engine
