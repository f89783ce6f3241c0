// A constant-or-variable setting: each component owns its copy; when it uses a variable, every
// holder of that variable sees the same value.
#pragma once

#include "platform/core/fault.h"

namespace seaside {

template <class T, class Variable> struct Reference {
    using ValueType = T;
    using VariableType = Variable;

    bool useConstant = true;
    T constantValue{};
    Variable* variable = nullptr;

    T Value() const {
        if (useConstant) return constantValue;
        return requireVariable().Value;
    }

    void Value(const T& value) {
        if (useConstant)
            constantValue = value;
        else
            requireVariable().Value = value;
    }

    // True when a read or write would succeed.
    bool usable() const { return useConstant || variable; }

private:
    Variable& requireVariable() const {
        if (!variable) throw AuthoringFault("a reference set to use a variable has none");
        return *variable;
    }
};

} // namespace seaside
