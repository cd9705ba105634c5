#pragma once
// The headless kit of the UI tests: recording stand-ins for the services the
// toolkit calls, object classes that count their lifetimes, tree builders,
// and a fixture that gives each test a fresh manager and a UI log of its own.
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/support/CountingObject.h"
#include "ui/support/FakeTimer.h"
#include "ui/support/FixedFont.h"
#include "ui/support/MessageWidget.h"
#include "ui/support/RecordingCanvas.h"
#include "ui/support/RecordingEffector.h"
#include "ui/support/RecordingObserver.h"
#include "ui/support/RecordingServices.h"
#include "ui/support/RecordingStringFactory.h"
#include "ui/support/TestWidgets.h"
#include "ui/support/TreeBuilders.h"
#include "ui/support/UITest.h"
