/*
 * Gives the data members of a parameter the field names reflection knows them by; all three
 * defaults are listed, since one description serves every parameter type.
 */
#include "engine/anim/AnimatorParameter.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& type) {
    type.Name("AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

}  // namespace engine
