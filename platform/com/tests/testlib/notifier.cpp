// The event source and the class that cannot be created.
#include "notifier.h"

namespace comtest {

// Notify and Close fire by these numbers, so both places must change together.
QV_COM_TABLE(INotifierEvents,
             QV_COM_METHOD(INotifierEvents, Changed, 1),
             QV_COM_METHOD(INotifierEvents, Closed, 2))

QV_COM_TABLE(INotifier,
             QV_COM_METHOD(INotifier, Notify, 0x60030001),
             QV_COM_METHOD(INotifier, Close, 0x60030002))

QV_COM_TABLE(IBroken)

Variant Notifier::Notify(const std::string &name, bool &cancel, Variant &answer) {
  // Sinks write to a 16-bit Boolean, which a C++ bool cannot stand for, so a local takes the
  // reference. It is copied back only when fire returns without raising.
  int16_t cancel_flag = cancel ? com::vb_true : com::vb_false;
  Variant args[] = {Variant(name), Variant::ref_boolean(cancel_flag), Variant::ref(answer)};
  Variant last = points_.point(INotifierEvents::iid)->fire(1, args);
  cancel = cancel_flag != 0;
  return last;
}

void Notifier::Close() { points_.point(INotifierEvents::iid)->fire(2, {}); }

// Throwing from the constructor means no object ever exists.
Broken::Broken() { throw com::Error(515, "Broken:Class_Initialize", "cannot start"); }

}  // namespace comtest
