#pragma once
// The tests' precompiled header: the shared one and the test frameworks, for code compiled
// without optimisation.
#include "pch.h"

#include <QtTest>
#include <gtest/gtest.h>
