#pragma once

// What a reflected type's header needs to declare `static void Reflect(TypeBuilder<T>&)`; the
// .cpp that defines it includes "engine/reflect/TypeBuilder.h".
namespace engine {

template <typename T>
class TypeBuilder;

}  // namespace engine
