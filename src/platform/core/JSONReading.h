#pragma once

#include <QByteArrayView>

#include <nlohmann/json.hpp>

namespace tavlin::platform {

// The JSON value of `text`, discarded when it is not JSON. A lone UTF-16
// surrogate written as an escape ("\ud800", what an emoji cut in half by
// Python's json.dump becomes) is read as U+FFFD rather than failing the
// whole text; a high surrogate followed at once by a low one is a pair.
nlohmann::json readJSON(QByteArrayView text);

}  // namespace tavlin::platform
