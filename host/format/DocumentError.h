// The one error of reading and writing documents: what is wrong and where
// (the JSON path of the fault, empty for a fault of the file as a whole).
#pragma once

#include "core/CheckedJson.h"

namespace pagehost {

class DocumentError : public JsonError {
public:
    using JsonError::JsonError;
};

}  // namespace pagehost
