// Named access to the parameter members of a block.
//
// Code that uses a block reaches each parameter through its member (the description table
// serves the generic operations). Every block of the input declares one accessor pair per
// parameter with this macro: a mutable one for the code that edits or reads into the block,
// a const one for reports and checks that only look at it.
#pragma once

#define LVX_PARAM_ACCESSOR(Type, Name, member)                                                     \
    Type& Name() {                                                                                 \
        return member;                                                                             \
    }                                                                                              \
    const Type& Name() const {                                                                     \
        return member;                                                                             \
    }
