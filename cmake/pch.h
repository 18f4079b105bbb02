#pragma once
// Shared precompiled header: the standard library and Qt only, never project headers.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore>
#include <QtGui>
#include <QtSql>
#include <QtWidgets>
