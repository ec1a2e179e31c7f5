// Precompiled header of the rules libraries: the Qt headers they nearly all use.
#pragma once
#include <QtCore>
