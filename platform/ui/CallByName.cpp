// Calls and property access by name through Qt's meta-object system, with errors 438 and 91.
#include "platform/ui/CallByName.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <cstring>

#include "runtime/VbError.h"

namespace ui {
namespace {

// Walks the methods from the highest index down, so a method of the most derived class is found
// before a base class method of the same name. Only public methods and slots without parameters
// count, so signals and constructors are never matched. Returns -1 when nothing matches.
int FindOperation(const QObject* object, const char* operation) {
  const QMetaObject* meta = object->metaObject();
  for (int i = meta->methodCount() - 1; i >= 0; --i) {
    QMetaMethod m = meta->method(i);
    if (m.parameterCount() != 0 || m.access() != QMetaMethod::Public) continue;
    if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot) continue;
    if (m.name() == operation) return i;
  }
  return -1;
}

// Raises error 91 before any meta-object lookup would dereference a null object.
void NeedObject(const QObject* object) {
  if (!object) vb::Raise(91);
}

}  // namespace

// A null object answers false here rather than raising 91.
bool HasOperation(const QObject* object, const char* operation) {
  return object && FindOperation(object, operation) >= 0;
}

// Errors come in this order: 91 for a null object, then 438 for an unknown operation.
QVariant CallByNameResult(QObject* object, const char* operation) {
  NeedObject(object);
  int index = FindOperation(object, operation);
  if (index < 0) vb::Raise(438);
  QMetaMethod m = object->metaObject()->method(index);
  if (m.returnType() == QMetaType::Void) {
    m.invoke(object, Qt::DirectConnection);
    return {};
  }
  // The result starts as a default value of the method's return type, and invoke writes the return
  // value straight into its storage.
  QVariant result(QMetaType(m.returnType()), nullptr);
  m.invoke(object, Qt::DirectConnection, QGenericReturnArgument(m.typeName(), result.data()));
  return result;
}

void CallByName(QObject* object, const char* operation) { CallByNameResult(object, operation); }

QVariant GetProperty(const QObject* object, const char* property) {
  NeedObject(object);
  int index = object->metaObject()->indexOfProperty(property);
  if (index < 0) vb::Raise(438);
  return object->metaObject()->property(index).read(object);
}

// Checks run in order: 91, 438, 383 for a read-only property, 13 when the value cannot be
// converted to the property's type, and 380 when the write itself is refused.
void SetProperty(QObject* object, const char* property, const QVariant& value) {
  NeedObject(object);
  int index = object->metaObject()->indexOfProperty(property);
  if (index < 0) vb::Raise(438);
  QMetaProperty p = object->metaObject()->property(index);
  if (!p.isWritable()) vb::Raise(383, "", "Property is read-only");
  QVariant v = value;
  if (v.metaType() != p.metaType() && !v.convert(p.metaType())) vb::Raise(13);
  if (!p.write(object, v)) vb::Raise(380, "", "Invalid property value");
}

}  // namespace ui
