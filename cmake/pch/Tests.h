// The test executables' common headers on top of the libraries' own.
#pragma once
#include "Common.h"
#include <gtest/gtest.h>
#if __has_include(<QTest>)
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#endif
