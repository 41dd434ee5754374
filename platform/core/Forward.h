/*
 * Declares the core class names for headers that need only pointers or references to them.
 */
#pragma once

namespace rt {

class ClassRegistry;
class Date;
class Event;
class EventDispatcher;
class EventLoop;
class IoSource;
class Object;
class RealEventLoop;
class Record;
class RecordType;
class Subscription;
class SubscriptionBag;
class Timer;
class Value;
class ValueObject;
class VirtualEventLoop;

}
