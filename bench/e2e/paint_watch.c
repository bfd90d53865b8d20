/* Watches a window's pixels from outside the program, for e2e_search.sh.
 *
 *   paint_watch find WINDOW
 *       prints "X Y WIDTH HEIGHT", the count field's inside in the window's
 *       coordinates: the biggest block of its light grey background
 *       (#D3D3D3) in the window's upper quarter.
 *   paint_watch time WINDOW X Y WIDTH HEIGHT TIMEOUT_MS
 *       takes the pixels of that region, prints "ready", waits for the
 *       Return key to be pressed in WINDOW, then reads the region again and
 *       again until any pixel differs; prints the milliseconds between.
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
    fprintf(stderr, "usage: paint_watch find WINDOW | paint_watch time WINDOW X Y WIDTH HEIGHT TIMEOUT_MS\n");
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

static int same_pixels(const XImage *a, const XImage *b)
{
    const size_t size = (size_t)a->bytes_per_line * (size_t)a->height;
    return (size_t)b->bytes_per_line * (size_t)b->height == size && memcmp(a->data, b->data, size) == 0;
}

static int time_change(Display *display, Window window, int x, int y, unsigned width, unsigned height,
                       double timeout_ms)
{
    XSelectInput(display, window, KeyPressMask);
    XImage *before = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!before)
        return 1;
    const KeyCode return_key = XKeysymToKeycode(display, XK_Return);
    printf("ready\n");
    fflush(stdout);

    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != KeyPress || event.xkey.keycode != return_key);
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
    else if (strcmp(argv[1], "time") == 0 && argc == 8)
        status = time_change(display, window, atoi(argv[3]), atoi(argv[4]), (unsigned)atoi(argv[5]),
                             (unsigned)atoi(argv[6]), atof(argv[7]));
    else
        status = usage();
    XCloseDisplay(display);
    return status;
}
