/*
 * Forward-declares the display classes, so that headers which only point or refer to them need not
 * include their full definitions.
 */
#pragma once

namespace rt {

class Bitmap;
class BitmapData;
class ColorTransform;
class DisplayObject;
class DisplayObjectContainer;
class FrameTicks;
class Graphics;
class InteractiveObject;
class KeyboardEvent;
class Matrix;
class MouseEvent;
class MovieClip;
class Multitouch;
class Point;
class Rectangle;
class Shape;
class Sprite;
class Stage;
class StageInput;
class TextField;
class Timeline;
class TouchEvent;
class TransformGestureEvent;

}
