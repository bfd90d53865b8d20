/* Watches a window's pixels from outside the program, for e2e_search.sh
 * and e2e_views.sh.
 *
 *   paint_watch find WINDOW
 *       prints "X Y WIDTH HEIGHT", the count field's inside in the window's
 *       coordinates: the biggest block of its light grey background
 *       (#D3D3D3) in the window's upper quarter.
 *   paint_watch area WINDOW
 *       prints "X Y WIDTH HEIGHT", the first lines of the result area: from
 *       the top left of the widest white area of the window (the result
 *       area's inside), 480 pixels wide and 64 high at most.
 *   paint_watch time WINDOW X Y WIDTH HEIGHT TIMEOUT_MS [KEY [press|release]]
 *       takes the pixels of that region, prints "ready", waits for KEY (an
 *       X key name; Return by default) to be pressed (or released) in
 *       WINDOW, then reads the region again and again until any pixel
 *       differs; prints the milliseconds between. A button acts when its key
 *       is released, a search and a selector when the key is pressed.
 *
 * Why pixels: the count field's text counts as shown only once the program
 * has drawn it and handed it to the X server, and XGetImage reads the very
 * framebuffer a screen would show (there is no compositor under Xvfb). A
 * change anywhere in the field means its new text is there, since Qt flushes
 * a repaint of the window in one piece.
 *
 * Why the key press as the start: the server gives the key event to every
 * client that listens on the window at the same moment, so this program
 * hears Return when the program under test does, without the start-up of
 * whatever sent the key in the measurement.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int usage(void)
{
    fprintf(stderr, "usage: paint_watch find WINDOW | paint_watch area WINDOW\n"
                    "       paint_watch time WINDOW X Y WIDTH HEIGHT TIMEOUT_MS [KEY [press|release]]\n");
    return 2;
}

/* The inside of the count field: of the rows of the window's upper quarter,
 * the longest run of light grey pixels, grown down and up over the rows that
 * hold the same run. */
static int find_field(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 1;
    const int width = attributes.width, height = attributes.height / 4;
    XImage *image = XGetImage(display, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image)
        return 1;
    const unsigned long grey = 0xD3D3D3;
    int best_row = -1, best_x = 0, best_length = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            if ((XGetPixel(image, x, y) & 0xFFFFFF) != grey) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && (XGetPixel(image, end, y) & 0xFFFFFF) == grey)
                ++end;
            if (end - x > best_length) {
                best_length = end - x;
                best_x = x;
                best_row = y;
            }
            x = end;
        }
    }
    if (best_row < 0 || best_length < 20) {
        XDestroyImage(image);
        fprintf(stderr, "paint_watch: no light grey field in the upper quarter of the window\n");
        return 1;
    }
    /* Rows whose two ends of the run are still grey belong to the field. */
    int top = best_row, bottom = best_row;
    while (top > 0 && (XGetPixel(image, best_x, top - 1) & 0xFFFFFF) == grey
           && (XGetPixel(image, best_x + best_length - 1, top - 1) & 0xFFFFFF) == grey)
        --top;
    while (bottom + 1 < height && (XGetPixel(image, best_x, bottom + 1) & 0xFFFFFF) == grey
           && (XGetPixel(image, best_x + best_length - 1, bottom + 1) & 0xFFFFFF) == grey)
        ++bottom;
    XDestroyImage(image);
    printf("%d %d %d %d\n", best_x, top, best_length, bottom - top + 1);
    return 0;
}

/* The first lines of the widest white area: the first row whose longest
 * white run is (nearly) the longest of the window. */
static int find_area(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 1;
    const int width = attributes.width, height = attributes.height;
    XImage *image = XGetImage(display, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image)
        return 1;
    int longest = 0, top = -1, left = 0, length = 0;
    for (int pass = 0; pass < 2 && top < 0; ++pass) {
        for (int y = 0; y < height && top < 0; ++y) {
            int row_best = 0, row_start = 0;
            for (int x = 0; x < width;) {
                if ((XGetPixel(image, x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < width && (XGetPixel(image, end, y) & 0xFFFFFF) == 0xFFFFFF)
                    ++end;
                if (end - x > row_best) {
                    row_best = end - x;
                    row_start = x;
                }
                x = end;
            }
            if (pass == 0 && row_best > longest)
                longest = row_best;
            if (pass == 1 && longest >= 100 && row_best * 10 >= longest * 9) {
                top = y;
                left = row_start;
                length = row_best;
            }
        }
    }
    XDestroyImage(image);
    if (top < 0) {
        fprintf(stderr, "paint_watch: no white area in the window\n");
        return 1;
    }
    printf("%d %d %d %d\n", left, top, length < 480 ? length : 480, height - top < 64 ? height - top : 64);
    return 0;
}

static int same_pixels(const XImage *a, const XImage *b)
{
    const size_t size = (size_t)a->bytes_per_line * (size_t)a->height;
    return (size_t)b->bytes_per_line * (size_t)b->height == size && memcmp(a->data, b->data, size) == 0;
}

static int time_change(Display *display, Window window, int x, int y, unsigned width, unsigned height,
                       double timeout_ms, const char *key_name, int on_release)
{
    const KeySym key = XStringToKeysym(key_name);
    if (key == NoSymbol) {
        fprintf(stderr, "paint_watch: no key named \"%s\"\n", key_name);
        return 2;
    }
    const int type = on_release ? KeyRelease : KeyPress;
    XSelectInput(display, window, on_release ? KeyReleaseMask : KeyPressMask);
    XImage *before = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!before)
        return 1;
    const KeyCode keycode = XKeysymToKeycode(display, key);
    printf("ready\n");
    fflush(stdout);

    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != type || event.xkey.keycode != keycode);
    const double start = now_ms();

    /* A short pause between reads: one read takes a fraction of a
     * millisecond, and reading without rest would take the processor from
     * the program being measured. */
    const struct timespec pause = {0, 100000};
    for (;;) {
        XImage *after = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
        const double seen = now_ms();
        const int changed = after && !same_pixels(before, after);
        if (after)
            XDestroyImage(after);
        if (changed) {
            printf("%.2f\n", seen - start);
            break;
        }
        if (seen - start > timeout_ms) {
            fprintf(stderr, "paint_watch: the field did not change within %.0f ms\n", timeout_ms);
            XDestroyImage(before);
            return 1;
        }
        nanosleep(&pause, NULL);
    }
    XDestroyImage(before);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "paint_watch: cannot open the display\n");
        return 1;
    }
    const Window window = (Window)strtoul(argv[2], NULL, 0);
    int status;
    if (strcmp(argv[1], "find") == 0 && argc == 3)
        status = find_field(display, window);
    else if (strcmp(argv[1], "area") == 0 && argc == 3)
        status = find_area(display, window);
    else if (strcmp(argv[1], "time") == 0 && argc >= 8 && argc <= 10
             && (argc < 10 || strcmp(argv[9], "press") == 0 || strcmp(argv[9], "release") == 0))
        status = time_change(display, window, atoi(argv[3]), atoi(argv[4]), (unsigned)atoi(argv[5]),
                             (unsigned)atoi(argv[6]), atof(argv[7]), argc >= 9 ? argv[8] : "Return",
                             argc == 10 && strcmp(argv[9], "release") == 0);
    else
        status = usage();
    XCloseDisplay(display);
    return status;
}
